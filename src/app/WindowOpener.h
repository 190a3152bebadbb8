#pragma once
// What a window may ask of the application: show one of the other windows. The caller never
// learns the other window's type; the application knows how each one is shown (with or without
// waiting) and centres it on the main window first.
namespace dazur {

// The windows created once at start besides the main window, in their creation order.
enum class Window { System, Effect, PercSet, Info, Mixer, RndSound, Pad, History, Help, Monitor, Library };

class WindowOpener {
 public:
  virtual ~WindowOpener() = default;
  // A modal window returns once it was closed; any other returns at once, the window in front.
  virtual void ShowWindow(Window window) = 0;
  // The whole device saved to a .syx file, or restored from one, with a progress dialog.
  virtual void BackupDevice() = 0;
  virtual void RestoreDevice() = 0;
};

}  // namespace dazur
