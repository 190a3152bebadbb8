// Backup and restore over JACK against dazur-device. A full backup (27 requests one after the
// other) against the sum of the same 27 requests made singly in the same run: the sequence adds
// no waits of its own. A restore without a pause (268 messages) against one bare pass of the
// same messages through the output port. Both print their ratio, and what the same bytes take on
// a DIN cable (3,125 bytes/s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <optional>

#include "app/InputSettings.h"
#include "app/ReplyHeaders.h"
#include "app/SysexProtocol.h"
#include "backup/BackupSequence.h"
#include "backup/RestoreSequence.h"
#include "e2e/DeviceProcess.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"

namespace {

using namespace dazur;
using Clock = std::chrono::steady_clock;
constexpr double kDinBytesPerSecond = 3125.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

dazur::test::DeviceProcess& Device() {
  static dazur::test::DeviceProcess device("dazur-bench-backup-" + std::to_string(getpid()));
  return device;
}

// The editor's two ports on dazur-device; every SysEx message that arrives goes to OnSysex and
// may end the wait.
class Link {
 public:
  // A client of its own for each: a new connection to the same peer right after the last one
  // closed could be taken for lost by that one's late disconnect notice.
  std::shared_ptr<midi::RtMidiBackend> backend =
      std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-bench-backup-editor");
  TDeviceState state;
  midi::TMidiOutput output;
  midi::TMidiInput input;
  SysexProtocol protocol;

  Link() : output(backend), input(backend), protocol(state, output) {
    ConfigureEditorInput(input);
    state.MidiInName = Device().OutPort();
    state.MidiOutName = Device().InPort();
    output.SetProductName(state.MidiOutName);
    input.SetProductName(state.MidiInName);
    ok = output.OpenPort();
    input.OpenPort();
    ok = ok && input.IsOpen();
    input.OnMidiInput = [this] {
      while (input.EventCount() > 0) {
        auto event = input.NextEvent();
        if (event && event->SysexData && OnSysex) OnSysex(event->SysexData.get(), event->SysexSize);
      }
    };
    input.StartPort();
  }
  ~Link() {
    input.ClosePort();
    output.ClosePort();
  }

  // Waits in the event loop, as dazur does, until done() or the time is up.
  bool Wait(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(1)) {
    if (done()) return true;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop_, [this] { loop_.exit(1); });
    quitWhen_ = done;
    timeout.start(limit);
    const bool ok = loop_.exec() == 0;
    quitWhen_ = nullptr;
    return ok;
  }
  // Call after anything that may have made the wait's condition true.
  void Check() {
    if (quitWhen_ && quitWhen_()) loop_.quit();
  }

  // The device answered an identity request: everything sent before it has arrived.
  bool Confirmed() {
    bool answered = false;
    OnSysex = [&](const std::uint8_t* bytes, std::size_t count) {
      answered = answered || CarriesReplyHeader(kReplyIdentity, 0, bytes, count);
      Check();
    };
    protocol.RequestIdentity();
    const bool ok = Wait([&] { return answered; });
    OnSysex = nullptr;
    return ok;
  }

  // Confirmed, with the identity request sent again when it or its reply was lost on an xrun.
  bool Settled() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (Confirmed()) return true;
    }
    return false;
  }

  std::function<void(const std::uint8_t*, std::size_t)> OnSysex;
  bool ok = false;

 private:
  QEventLoop loop_;
  std::function<bool()> quitWhen_;
};

bool Ready(benchmark::State& state, Link& link) {
  if (!Device().Ready()) {
    state.SkipWithError("dazur-device did not start");
    return false;
  }
  if (!link.ok) {
    state.SkipWithError("cannot open dazur-device's ports");
    return false;
  }
  // JACK connects new ports a period or two late.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (link.Confirmed()) return true;
  }
  state.SkipWithError("dazur-device does not answer");
  return false;
}

// Bytes a backup moves: each request and its whole reply.
double BackupBytes() {
  double bytes = 0;
  for (const backup::BackupItem& item : backup::AllItems()) {
    bytes += static_cast<double>(backup::RequestPayload(item).size() + 6 + DumpLength(item.kind));
  }
  return bytes;
}

void BM_FullBackupAgainstSingleRequests(benchmark::State& state) {
  Link link;
  if (!Ready(state, link)) return;
  const std::vector<backup::BackupItem> items = backup::AllItems();
  // One round of both; false when JACK's dummy driver dropped a message on an xrun (it does now
  // and then), which would measure the 2 s wait instead of the link.
  auto round = [&](double& singlesMs, double& backupMs) {
    singlesMs = 0;
    for (const backup::BackupItem& item : items) {
      bool arrived = false;
      link.OnSysex = [&](const std::uint8_t* bytes, std::size_t count) {
        arrived = arrived || (CarriesReplyHeader(item.kind, item.number, bytes, count) && count == DumpLength(item.kind));
        link.Check();
      };
      const auto start = Clock::now();
      link.protocol.SendRequest(backup::RequestPayload(item));
      if (!link.Wait([&] { return arrived; })) return false;
      singlesMs += Ms(Clock::now() - start);
    }
    backup::BackupSequence sequence([&](std::span<const std::uint8_t> p) { link.protocol.SendRequest(p); });
    std::optional<backup::BackupResult> result;
    bool retried = false;
    sequence.OnRetry = [&](const backup::BackupItem&) { retried = true; };
    sequence.OnFinished = [&](const backup::BackupResult& r) {
      result = r;
      link.Check();
    };
    link.OnSysex = [&](const std::uint8_t* bytes, std::size_t count) { sequence.Take(bytes, count); };
    const auto start = Clock::now();
    sequence.Start();
    // Long enough for the retries a lost reply brings, which then discard the round.
    const bool ended = link.Wait([&] { return result.has_value(); }, std::chrono::seconds(10));
    backupMs = Ms(Clock::now() - start);
    link.OnSysex = nullptr;
    return ended && result->Complete() && !retried;
  };
  // A round is 54 messages on the link, and on a busy machine one of them is lost often enough
  // that a few rounds in a row can be: the discarded rounds are counted, and only ten in a row
  // mean the link itself fails.
  double singlesSum = 0, backupSum = 0;
  int discarded = 0;
  for (auto _ : state) {
    double singlesMs = 0, backupMs = 0;
    int attempts = 0;
    while (!round(singlesMs, backupMs)) {
      ++discarded;
      if (++attempts == 10) {
        state.SkipWithError("messages lost in ten rounds in a row");
        return;
      }
      link.Settled();  // whatever was under way has arrived
    }
    singlesSum += singlesMs;
    backupSum += backupMs;
    state.SetIterationTime(backupMs / 1000.0);
  }
  const double singlesMs = singlesSum, backupMs = backupSum;
  const double n = static_cast<double>(state.iterations());
  state.counters["backup_ms"] = backupMs / n;
  state.counters["singles_sum_ms"] = singlesMs / n;
  state.counters["ratio"] = backupMs / singlesMs;
  state.counters["din_s"] = BackupBytes() / kDinBytesPerSecond;
  state.counters["discarded"] = discarded;
}

void BM_RestoreAgainstOnePass(benchmark::State& state) {
  Link link;
  if (!Ready(state, link)) return;
  // A whole backup of the device as it is. Not timed: long enough for the retries a reply lost on
  // an xrun brings, and fetched again when an item is still missing.
  std::optional<backup::BackupResult> fetched;
  for (int attempt = 0; attempt < 3 && !(fetched && fetched->Complete()); ++attempt) {
    fetched.reset();
    backup::BackupSequence fetch([&](std::span<const std::uint8_t> p) { link.protocol.SendRequest(p); });
    fetch.OnFinished = [&](const backup::BackupResult& r) {
      fetched = r;
      link.Check();
    };
    link.OnSysex = [&](const std::uint8_t* bytes, std::size_t count) { fetch.Take(bytes, count); };
    fetch.Start();
    link.Wait([&] { return fetched.has_value(); }, std::chrono::seconds(30));
    link.OnSysex = nullptr;
    link.Settled();
  }
  if (!fetched || !fetched->Complete()) {
    state.SkipWithError("the backup to restore missed an item three times");
    return;
  }
  const std::vector<backup::Message> messages = backup::BackupMessages(fetched->backup);
  double passMs = 0, restoreMs = 0, bytes = 0;
  for (const auto& m : messages) bytes += static_cast<double>(m.size());
  for (auto _ : state) {
    auto start = Clock::now();
    for (const auto& m : messages) link.output.SendLongMessage(m.data(), static_cast<std::uint16_t>(m.size()));
    passMs += Ms(Clock::now() - start);
    if (!link.Settled()) {  // the ring drained and the device took it all, not timed
      state.SkipWithError("the device did not confirm the pass");
      return;
    }

    backup::RestoreSequence restore([&](std::span<const std::uint8_t> m) { link.protocol.SendRaw(m); }, messages,
                                    std::chrono::milliseconds(0));
    std::optional<backup::RestoreResult> result;
    restore.OnFinished = [&](const backup::RestoreResult& r) {
      result = r;
      link.Check();
    };
    start = Clock::now();
    restore.Start();
    if (!link.Wait([&] { return result.has_value(); }, std::chrono::seconds(10)) || !result->Complete()) {
      state.SkipWithError("the restore did not send everything");
      return;
    }
    const double ms = Ms(Clock::now() - start);
    restoreMs += ms;
    state.SetIterationTime(ms / 1000.0);
    if (!link.Settled()) {
      state.SkipWithError("the device did not confirm the restore");
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["messages"] = static_cast<double>(messages.size());
  state.counters["restore_ms"] = restoreMs / n;
  state.counters["pass_ms"] = passMs / n;
  state.counters["ratio"] = restoreMs / passMs;
  state.counters["din_s"] = bytes / kDinBytesPerSecond;
  state.counters["din_pause20_s"] = bytes / kDinBytesPerSecond + 0.020 * static_cast<double>(messages.size() - 1);
}

BENCHMARK(BM_FullBackupAgainstSingleRequests)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RestoreAgainstOnePass)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
