/*
 * Sets up a non-blocking descriptor pair that any thread can write to through Notify: an eventfd
 * on Linux, a pipe elsewhere. A QSocketNotifier on the constructing thread sees the read end
 * become readable. Drain then empties it and runs the handler once, however many writes came
 * before.
 */
#include "midi/WakeSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#if defined(__linux__)
#include <sys/eventfd.h>
#endif

#include "app/Tr.h"

namespace dazur::midi {

WakeSignal::WakeSignal(std::function<void()> handler) : handler_(std::move(handler)) {
#if defined(__linux__)
  // One eventfd serves as both ends, so readFd_ equals writeFd_; Notify and the destructor tell
  // the two cases apart by that equality.
  readFd_ = writeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (readFd_ < 0) {
    throw std::runtime_error(Tr("dazur", "Das Wecksignal für den MIDI-Eingang lässt sich nicht anlegen"));
  }
#else
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error(Tr("dazur", "Das Wecksignal für den MIDI-Eingang lässt sich nicht anlegen"));
  }
  // Both pipe ends are made non-blocking, so a full pipe makes Notify's write fail instead of
  // stalling it, and Drain's read loop stops once the pipe is empty.
  for (int fd : fds) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  readFd_ = fds[0];
  writeFd_ = fds[1];
#endif
  notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
}

WakeSignal::~WakeSignal() {
  // The notifier goes first, so it is no longer watching a descriptor while that descriptor is
  // closed.
  notifier_.reset();
  if (writeFd_ != readFd_) close(writeFd_);
  close(readFd_);
}

void WakeSignal::Notify() {
  const std::uint64_t one = 1;
  // A full pipe or a saturated counter already means "wake up": the result needs no check.
  [[maybe_unused]] ssize_t written = write(writeFd_, &one, writeFd_ == readFd_ ? sizeof one : 1);
}

void WakeSignal::Drain() {
  std::uint64_t buffer[16];
  while (read(readFd_, buffer, sizeof buffer) > 0) {
  }
  if (handler_) handler_();
}

}  // namespace dazur::midi
