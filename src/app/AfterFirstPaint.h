#pragma once
// Runs a function once, right after a window has been painted for the first time, so that work
// the user need not wait for (opening MIDI ports) follows a window that is already on screen.
#include <functional>

class QWidget;

namespace dazur {

void RunAfterFirstPaint(QWidget& window, std::function<void()> action);

}  // namespace dazur
