#pragma once
// Lets queued hand-offs run while a test waits for a condition.
#include <chrono>
#include <functional>

namespace dazur::test {

// Processes Qt events until done() holds or the timeout passes; returns done().
bool ProcessEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
void ProcessPendingEvents();

}  // namespace dazur::test
