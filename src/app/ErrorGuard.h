#pragma once
// Every user action and MIDI notification runs inside Guarded: an exception ends the action where
// it arose and is shown in the application's error box; none ever crosses Qt's event loop.
// One box at a time: incoming MIDI is still handled while a box is open, and a flood of failing
// messages would otherwise open a box inside a box until the stack runs out. Errors raised while
// a box is open are counted and summed up in one box when it closes.
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace dazur {

// Shows an error text; the default is a message box with an error icon and the title "dazur".
// Tests replace it to collect the texts.
using ErrorShower = std::function<void(const QString& text)>;
void SetErrorShower(ErrorShower shower);
void ShowError(const QString& text);

// The longest error text a box shows; longer texts are cut and end in "…".
inline constexpr qsizetype kMaxErrorTextLength = 400;
// The box text: the full stop rule applied, then cut to a readable length.
QString ErrorBoxQText(const QString& text);

// Runs action; returns false when it ended in an exception, which has been shown.
bool RunGuarded(const std::function<void()>& action);

// Runs action with the arguments it takes: a signal's arguments are passed on when the action
// takes them (clicked(bool) may drive an action that takes none).
template <typename F, typename... Args>
void RunGuardedWith(const F& action, Args&&... args) {
  RunGuarded([&] {
    if constexpr (std::is_invocable_v<const F&, Args...>) {
      action(std::forward<Args>(args)...);
    } else {
      action();
    }
  });
}

// Wraps an action for a signal connection.
template <typename F>
auto Guarded(F action) {
  return [action](auto&&... args) { RunGuardedWith(action, std::forward<decltype(args)>(args)...); };
}

}  // namespace dazur
