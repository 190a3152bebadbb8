#pragma once
// Every user action and MIDI notification runs inside Guarded: an exception ends the action where
// it arose and is shown in the application's error box; none ever crosses Qt's event loop.
#include <QString>
#include <functional>
#include <type_traits>

class QWidget;

namespace dazur {

// Shows an error text; the default is a message box with an error icon and the title "dazur".
// Tests replace it to collect the texts.
using ErrorShower = std::function<void(const QString& text)>;
void SetErrorShower(ErrorShower shower);
void ShowError(const QString& text);

// Runs action; returns false when it ended in an exception, which has been shown.
bool RunGuarded(const std::function<void()>& action);

// Wraps an action for a signal connection; the signal's arguments are passed on when the action
// takes them (clicked(bool) may drive an action that takes none).
template <typename F>
auto Guarded(F action) {
  return [action](auto&&... args) {
    RunGuarded([&] {
      if constexpr (std::is_invocable_v<const F&, decltype(args)...>) {
        action(args...);
      } else {
        action();
      }
    });
  };
}

}  // namespace dazur
