#pragma once
// Runs a function later on the GUI thread's event loop; callable from any thread.
#include <functional>

namespace dazur::midi {

void PostToGuiThread(std::function<void()> fn);

}  // namespace dazur::midi
