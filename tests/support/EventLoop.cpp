/*
 * Runs Qt's event loop from a test. ProcessEventsUntil runs short event passes with 200 µs sleeps
 * until done() holds or a steady-clock deadline passes, and ProcessPendingEvents delivers posted
 * events and then does one pass.
 */
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QThread>

namespace dazur::test {

bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::usleep(200);
  }
  return true;
}

void ProcessPendingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace dazur::test
