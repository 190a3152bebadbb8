// Restoring: a file's messages go out as they stand, in file order, the pause apart; a cancel or
// a failed send stops there.
#include "backup/RestoreSequence.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <optional>

#include "backup/DeviceMemory.h"
#include "midi/MidiErrors.h"
#include "support/EventLoop.h"

namespace dazur::backup {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The seed makes the scrambled memory repeatable; every value a backup holds differs from the
// factory sound.
std::vector<Message> FullRestore() {
  device::SimulatedDevice memory;
  test::Scramble(memory, 3);
  return BackupMessages(test::BackupOfMemory(memory));
}

// The messages as they reached the send function, with the time of each.
struct Sent {
  std::vector<Message> messages;
  std::vector<Clock::time_point> at;
};

TEST(RestoreSequenceTest, WithoutAPauseEveryMessageGoesOutInFileOrderAndTheDeviceHoldsTheBackup) {
  const std::vector<Message> messages = FullRestore();
  device::SimulatedDevice target;
  Sent sent;
  // Each message goes straight to a second simulated device, which ends up holding the restored
  // memory.
  RestoreSequence restore(
      [&](std::span<const std::uint8_t> m) {
        sent.messages.emplace_back(m.begin(), m.end());
        target.Receive(m.data(), m.size());
      },
      messages, 0ms);
  std::vector<std::size_t> progress;
  std::optional<RestoreResult> result;
  // Called after each message with the count sent so far and the total.
  restore.OnProgress = [&](std::size_t n, std::size_t total) {
    EXPECT_EQ(total, 268u);
    progress.push_back(n);
  };
  restore.OnFinished = [&](const RestoreResult& r) { result = r; };
  restore.Start();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(result->Complete());
  EXPECT_EQ(sent.messages, messages);
  ASSERT_EQ(progress.size(), 268u);
  EXPECT_EQ(progress.back(), 268u);
  // The same seed rebuilds the same memory, since Scramble's generator depends only on its seed.
  device::SimulatedDevice source;
  test::Scramble(source, 3);
  EXPECT_EQ(test::BackupOfMemory(target), test::BackupOfMemory(source));
}

TEST(RestoreSequenceTest, ThePauseKeepsMessagesApartAndACancelStopsBetweenThem) {
  const std::vector<Message> all = FullRestore();
  // Six messages are enough to show the pauses and a cancel.
  const std::vector<Message> messages(all.begin(), all.begin() + 6);
  Sent sent;
  std::optional<RestoreResult> result;
  RestoreSequence restore(
      [&](std::span<const std::uint8_t> m) {
        sent.messages.emplace_back(m.begin(), m.end());
        sent.at.push_back(Clock::now());
      },
      messages, 40ms);
  restore.OnProgress = [&](std::size_t n, std::size_t) {
    // Cancelling at four stops the restore before the fifth message goes out.
    if (n == 4) restore.Cancel();
  };
  restore.OnFinished = [&](const RestoreResult& r) { result = r; };
  restore.Start();
  // Start sends the first message synchronously; the rest wait for their pause in the event loop.
  EXPECT_EQ(sent.messages.size(), 1u) << "the first goes out at once, the next only after the pause";
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(result->cancelled);
  EXPECT_EQ(result->sent, 4u);
  // The events keep running after the result, to show that no message follows the cancel.
  test::ProcessEventsUntil([] { return false; }, 150ms);
  ASSERT_EQ(sent.messages.size(), 4u);
  for (std::size_t i = 1; i < sent.at.size(); ++i) EXPECT_GE(sent.at[i] - sent.at[i - 1], 40ms) << i;
}

TEST(RestoreSequenceTest, ABusyOutputMakesTheRestoreWaitAndGoOnNotFail) {
  // An output whose queue holds 20 messages and sends 8 of them every 5 ms, as a JACK ring does.
  const std::vector<Message> messages = FullRestore();
  std::vector<Message> queued, delivered;
  QTimer port;
  // Every 5 ms the port delivers up to eight queued messages.
  QObject::connect(&port, &QTimer::timeout, [&] {
    const auto n = std::min<std::size_t>(8, queued.size());
    delivered.insert(delivered.end(), queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(n));
    queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(n));
  });
  port.start(5);
  std::optional<RestoreResult> result;
  RestoreSequence restore(
      [&](std::span<const std::uint8_t> m) {
        // A full queue throws EOutputBusy; the restore retries the same message later instead of
        // failing.
        if (queued.size() == 20) throw midi::EOutputBusy("Das MIDI-Gerät ist beschäftigt.");
        queued.emplace_back(m.begin(), m.end());
      },
      messages, 0ms);
  restore.OnFinished = [&](const RestoreResult& r) { result = r; };
  restore.Start();
  // The restore finishes before the queue drains, so the test also waits for every message to be
  // delivered.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return result.has_value() && queued.empty(); }));
  EXPECT_TRUE(result->Complete()) << result->error;
  EXPECT_EQ(delivered, messages) << "each message once, in file order";

  // An output that stays busy: the restore ends once nothing went out for the patience.
  result.reset();
  // An output that is never free: the restore gives up once nothing has gone out for BusyPatience,
  // carrying the exception's text.
  RestoreSequence stuck([](std::span<const std::uint8_t>) { throw midi::EOutputBusy("Das MIDI-Gerät ist beschäftigt."); },
                        messages, 0ms);
  stuck.BusyPatience = 100ms;
  stuck.OnFinished = [&](const RestoreResult& r) { result = r; };
  const auto start = Clock::now();
  stuck.Start();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return result.has_value(); }));
  EXPECT_GE(Clock::now() - start, 100ms);
  EXPECT_EQ(result->error, "Das MIDI-Gerät ist beschäftigt.");
  EXPECT_EQ(result->sent, 0u);
}

TEST(RestoreSequenceTest, AFailedSendEndsTheRestoreWithItsText) {
  int calls = 0;
  std::optional<RestoreResult> result;
  RestoreSequence restore(
      [&](std::span<const std::uint8_t>) {
        // The third send throws a plain error: two messages count as sent, and the restore ends at
        // once without a retry, so there are three calls.
        if (++calls == 3) throw std::runtime_error("MIDI output gone");
      },
      FullRestore(), 0ms);
  restore.OnFinished = [&](const RestoreResult& r) { result = r; };
  restore.Start();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->error, "MIDI output gone");
  EXPECT_EQ(result->sent, 2u);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace dazur::backup
