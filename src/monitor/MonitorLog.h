#pragma once
// MonitorLog: where the MIDI monitor hears of every message, one call for each direction: from
// the output port as it sends (with the port's text when the send failed) and from the incoming
// message handler as it hands a message on (with whether anybody asked for it). While the
// monitor is not shown it only counts: no copy, no clock, no text. While shown it keeps a copy of
// each message with its time until the window takes them, in one batch at a time; the newest
// 10,000 at most, so that whatever comes in the memory stays bounded.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace dazur::monitor {

enum class Direction : std::uint8_t { Sent, Received };
// Sent: went out; Failed: the port refused it; Unexpected: received, but nobody asked for it.
enum class Fate : std::uint8_t { Done, Failed, Unexpected };

struct LoggedMessage {
  std::uint32_t timeMs = 0;  // since the program started
  Direction direction = Direction::Sent;
  Fate fate = Fate::Done;
  std::vector<std::uint8_t> bytes;
  std::string error;  // a failed send's text
};

// Messages kept, newest last, within a number and a byte budget: the oldest give way and are
// counted.
class MessageStore {
 public:
  static constexpr std::size_t kCapacity = 10'000;
  // Far above 10,000 of the device's largest message (153 bytes): only a flood of long foreign
  // messages meets it.
  static constexpr std::size_t kByteBudget = 8 * 1024 * 1024;

  void Add(LoggedMessage message);
  // Takes everything, leaving the store empty; the count of those that gave way stays.
  std::deque<LoggedMessage> TakeAll();
  void Clear();
  const std::deque<LoggedMessage>& Messages() const { return messages_; }
  LoggedMessage& At(std::size_t i) { return messages_[i]; }
  std::size_t Size() const { return messages_.size(); }
  std::uint64_t GaveWay() const { return gaveWay_; }
  void ResetGaveWay() { gaveWay_ = 0; }
  // Removes the oldest n (the caller has shown them and lets them go).
  void DropOldest(std::size_t n);
  std::size_t Bytes() const { return bytes_; }

 private:
  std::deque<LoggedMessage> messages_;
  std::size_t bytes_ = 0;
  std::uint64_t gaveWay_ = 0;
};

class MonitorLog {
 public:
  using Clock = std::chrono::steady_clock;

  explicit MonitorLog(Clock::time_point start = Clock::now()) : start_(start) {}

  // error: null for a message that went out, else the port's text.
  void Sent(std::span<const std::uint8_t> bytes, const char* error);
  // A received message as it is handed on, then whether anybody took it: what its handling sends
  // is logged in between, after it.
  void Received(std::span<const std::uint8_t> bytes);
  void ReceivedFate(bool taken);
  void Received(std::span<const std::uint8_t> bytes, bool taken) {
    Received(bytes);
    ReceivedFate(taken);
  }

  // Kept only while recording (the window is shown); counted always.
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }

  struct Counts {
    std::uint64_t sent = 0;
    std::uint64_t failed = 0;  // of the sent
    std::uint64_t received = 0;
    std::uint64_t unexpected = 0;  // of the received
  };
  const Counts& Totals() const { return counts_; }

  // The messages kept since the last take, and how many gave way since then.
  std::deque<LoggedMessage> Take();
  std::uint64_t TakeGaveWay();
  std::size_t Waiting() const { return batch_.Size(); }
  void Clear() {
    batch_.Clear();
    pendingAt_ = 0;
  }

  // Raised when a message is kept and none was waiting: the first of a batch.
  std::function<void()> OnWaiting;

 private:
  void Keep(Direction direction, Fate fate, std::span<const std::uint8_t> bytes, const char* error);

  Clock::time_point start_;
  bool recording_ = false;
  // The received message whose fate is still to come, while it is the newest received one kept.
  bool fatePending_ = false;
  std::uint64_t keptCount_ = 0;
  std::uint64_t pendingAt_ = 0;
  Counts counts_;
  MessageStore batch_;
};

}  // namespace dazur::monitor
