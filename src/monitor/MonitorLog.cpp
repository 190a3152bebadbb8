/*
 * MessageStore keeps messages in a deque and trims from the front whenever its count or byte limit
 * is passed. MonitorLog counts every send and receipt and copies each into one such store only
 * while recording. It marks a received message unexpected once that message's fate arrives,
 * finding it by how many messages were kept since.
 */
#include "monitor/MonitorLog.h"

#include <utility>

namespace dazur::monitor {

void MessageStore::Add(LoggedMessage message) {
  bytes_ += message.bytes.size();
  messages_.push_back(std::move(message));
  // Trimming goes on until both limits hold, but the byte budget never removes the last message:
  // one huge message stays on its own.
  while (messages_.size() > kCapacity || (bytes_ > kByteBudget && messages_.size() > 1)) {
    DropOldest(1);
    ++gaveWay_;
  }
}

void MessageStore::DropOldest(std::size_t n) {
  for (; n > 0 && !messages_.empty(); --n) {
    bytes_ -= messages_.front().bytes.size();
    messages_.pop_front();
  }
}

std::deque<LoggedMessage> MessageStore::TakeAll() {
  bytes_ = 0;
  return std::exchange(messages_, {});
}

void MessageStore::Clear() {
  messages_.clear();
  bytes_ = 0;
  gaveWay_ = 0;
}

void MonitorLog::Sent(std::span<const std::uint8_t> bytes, const char* error) {
  ++counts_.sent;
  if (error != nullptr) ++counts_.failed;
  if (recording_) Keep(Direction::Sent, error != nullptr ? Fate::Failed : Fate::Done, bytes, error);
}

void MonitorLog::Received(std::span<const std::uint8_t> bytes) {
  fatePending_ = false;
  if (bytes.empty()) return;  // a lent buffer handed back empty is no message
  ++counts_.received;
  fatePending_ = true;
  if (recording_) {
    Keep(Direction::Received, Fate::Done, bytes, nullptr);
    // keptCount_ is at least 1 after Keep, so a pendingAt_ of 0 means "not kept", and ReceivedFate
    // then leaves the rows alone.
    pendingAt_ = keptCount_;
  } else {
    pendingAt_ = 0;
  }
}

void MonitorLog::ReceivedFate(bool taken) {
  if (!fatePending_) return;
  fatePending_ = false;
  if (taken) return;
  ++counts_.unexpected;
  // Still in the batch, and so many kept since: found by its place from the end.
  const std::uint64_t since = keptCount_ - pendingAt_;
  if (pendingAt_ == 0 || since >= batch_.Size()) return;
  batch_.At(batch_.Size() - 1 - since).fate = Fate::Unexpected;
}

void MonitorLog::Keep(Direction direction, Fate fate, std::span<const std::uint8_t> bytes, const char* error) {
  const bool first = batch_.Size() == 0;
  LoggedMessage message;
  message.timeMs = static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
  message.direction = direction;
  message.fate = fate;
  message.bytes.assign(bytes.begin(), bytes.end());
  if (error != nullptr) message.error = error;
  batch_.Add(std::move(message));
  ++keptCount_;
  if (first && OnWaiting) OnWaiting();
}

std::deque<LoggedMessage> MonitorLog::Take() {
  pendingAt_ = 0;  // gone to the table with the batch
  return batch_.TakeAll();
}

std::uint64_t MonitorLog::TakeGaveWay() {
  const std::uint64_t n = batch_.GaveWay();
  batch_.ResetGaveWay();
  return n;
}

}  // namespace dazur::monitor
