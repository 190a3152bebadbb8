#pragma once
// Wakes the GUI thread from the MIDI callback without allocating or locking: the callback
// writes to an eventfd (a pipe off Linux) and a socket notifier on the GUI thread runs the
// handler. Many signals before the GUI thread looks collapse into one wake-up, and the handler
// drains whatever is waiting.
#include <functional>
#include <memory>

class QSocketNotifier;

namespace dazur::midi {

class WakeSignal {
 public:
  explicit WakeSignal(std::function<void()> handler);  // on the GUI thread
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  void Notify();  // any thread

 private:
  void Drain();
  std::function<void()> handler_;
  int readFd_ = -1;
  int writeFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace dazur::midi
