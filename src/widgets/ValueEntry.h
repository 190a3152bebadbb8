#pragma once
// Typing a slider's value: a double click on its value label opens a small edit field over it;
// Enter moves the slider there as one user action (one message), Escape or leaving the field
// cancels. The typed text is matched against what the label would show for each position, so
// every display rule (offsets, "CEN", "L 12") works without an inverse of its own.
#include <QString>
#include <functional>
#include <optional>

class QLabel;

namespace dazur::widgets {

class TSlider;

// The position in min .. max whose label text is the typed one (case and spaces aside); else, for
// a typed number, the position whose shown number is nearest to it (a value beyond the range
// ends at its end); else none.
std::optional<int> PositionForTyped(const QString& typed, int min, int max,
                                    const std::function<QString(int position)>& textOf);

// textOf gives the label's text for a position, as the window writes it.
void AttachValueEntry(QLabel* label, TSlider* slider, std::function<QString(int position)> textOf);

}  // namespace dazur::widgets
