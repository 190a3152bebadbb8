// Request to parsed dump over JACK: the editor's whole incoming road (output port, dazur-device,
// input port ring and wake-up, hex text, parser) against a bare RtMidi echo that answers a
// request with a message of the same size. And the percussion set window's GET, from the click
// to the entry on its controls, against the echo answering the same two messages.
#include <benchmark/benchmark.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "app/ErrorGuard.h"
#include "app/IncomingMessages.h"
#include "app/InputSettings.h"
#include "app/SysexProtocol.h"
#include "e2e/DeviceProcess.h"
#include "editor/FileDialogs.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "settings/TfrmPercSet.h"
#include "support/RecordingViews.h"

namespace {

using Clock = std::chrono::steady_clock;

// JACK's dummy driver drops a MIDI event now and then on an xrun, the more the busier the machine.
// A round trip that lost its message is sent again and counted as lost; only the attempt that
// arrived is timed, so a loss never shows as a second of latency. Three losses in a row end the
// benchmark with an error.
constexpr int kAttempts = 3;

// send() starts one round trip, arrived() waits for its end; false when all attempts were lost.
template <typename Send, typename Arrived>
bool TimedRoundTrip(benchmark::State& state, int& lost, Send send, Arrived arrived) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const auto start = Clock::now();
    send();
    if (arrived()) {
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
      return true;
    }
    ++lost;
  }
  return false;
}

// JACK connects new ports a period or two late: the first messages may go nowhere. Untimed.
template <typename Send, typename Arrived>
bool WarmedUp(Send send, Arrived arrived) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    send();
    if (arrived()) return true;
  }
  return false;
}

std::string DeviceName() { return "dazur-bench-dev-" + std::to_string(getpid()); }

dazur::test::DeviceProcess& Device() {
  static dazur::test::DeviceProcess device(DeviceName());
  return device;
}

void BM_EditorRoundTrip(benchmark::State& state) {
  if (!Device().Ready()) {
    state.SkipWithError("dazur-device did not start");
    return;
  }
  const bool percSet = state.range(0) == 153;
  auto backend = std::make_shared<dazur::midi::RtMidiBackend>(dazur::midi::RtApi::Jack, "dazur-bench-editor");
  dazur::midi::TMidiOutput output(backend);
  dazur::midi::TMidiInput input(backend);
  dazur::ConfigureEditorInput(input);
  dazur::TDeviceState device;
  dazur::test::RecordingViews views;
  dazur::IncomingMessages incoming(device, views);
  QEventLoop loop;
  input.OnMidiInput = [&] {
    incoming.MidiInputMidiInput(input);
    if (!views.calls.empty()) loop.quit();
  };
  device.MidiInName = Device().OutPort();
  device.MidiOutName = Device().InPort();
  output.SetProductName(device.MidiOutName);
  input.SetProductName(device.MidiInName);
  if (!output.OpenPort()) {
    state.SkipWithError("cannot open the device's input");
    return;
  }
  input.OpenPort();
  input.StartPort();
  dazur::SysexProtocol protocol(device, output);
  // A perc set dump is taken only for the set asked for, as the window's GET says it.
  constexpr std::uint8_t kSet = 2;
  const auto payload = percSet ? dazur::PercSetRequestPayload(kSet) : dazur::SoundRequestPayload(5);
  device.ExpectedReply = percSet ? dazur::kReplyPercSet : dazur::kReplySound;
  device.RequestedPercSet = kSet;
  device.CurrentPart = 5;
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { loop.exit(1); });
  auto send = [&] {
    views.calls.clear();
    protocol.SendRequest(payload);
  };
  // Waits the way dazur does: blocked in the event loop until the wake-up arrives.
  auto arrived = [&] {
    timeout.start(1000);
    return !views.calls.empty() || loop.exec() == 0;
  };
  if (!WarmedUp(send, arrived)) {
    state.SkipWithError("dazur-device does not answer the request");
    return;
  }
  int lost = 0;
  for (auto _ : state) {
    if (!TimedRoundTrip(state, lost, send, arrived)) {
      state.SkipWithError("a dump did not arrive within a second, three times in a row");
      break;
    }
  }
  state.counters["lost"] = lost;
}

// The same round trip with nothing but RtMidi: an echo on virtual ports answers every request
// with a reply of the given size; the client waits on a condition variable.
// With a second argument of 1, the client sends what the perc set window's GET sends: the
// message that chooses set 2, then the request for it.
void BM_RawEchoRoundTrip(benchmark::State& state) {
  const std::size_t replySize = static_cast<std::size_t>(state.range(0));
  const bool percSetGet = state.range(1) == 1;
  // Client names of their own for each run, so no earlier run's ports can be mistaken for these.
  const std::string tag = std::to_string(replySize) + "-" + std::to_string(state.range(1));
  struct Echo {
    explicit Echo(const std::string& tag)
        : out(RtMidi::UNIX_JACK, "dazur-bench-echo-out-" + tag), in(RtMidi::UNIX_JACK, "dazur-bench-echo-in-" + tag) {}
    std::vector<unsigned char> reply;
    RtMidiOut out;
    RtMidiIn in;
    static void OnRequest(double, std::vector<unsigned char>* message, void* self) {
      auto* echo = static_cast<Echo*>(self);
      if (message->size() > 4 && (*message)[4] != dazur::sysex::kDumpRequest) return;  // data sets go unanswered
      echo->out.sendMessage(echo->reply.data(), echo->reply.size());
    }
  } echo(tag);
  echo.reply.assign(replySize, 0x01);
  echo.reply.front() = 0xF0;
  echo.reply.back() = 0xF7;
  echo.out.openVirtualPort("midi");
  echo.in.ignoreTypes(false, true, true);
  echo.in.setCallback(&Echo::OnRequest, &echo);
  echo.in.openVirtualPort("midi");

  struct Client {
    std::mutex mutex;
    std::condition_variable arrived;
    bool got = false;
    static void OnReply(double, std::vector<unsigned char>*, void* self) {
      auto* client = static_cast<Client*>(self);
      std::lock_guard lock(client->mutex);
      client->got = true;
      client->arrived.notify_one();
    }
  } client;
  RtMidiOut out(RtMidi::UNIX_JACK, "dazur-bench-raw-out-" + tag);
  RtMidiIn in(RtMidi::UNIX_JACK, "dazur-bench-raw-in-" + tag);
  auto find = [](RtMidi& midi, const std::string& name) {
    for (unsigned i = 0; i < midi.getPortCount(); ++i) {
      if (midi.getPortName(i) == name) return i;
    }
    return midi.getPortCount();
  };
  const unsigned outIndex = find(out, "dazur-bench-echo-in-" + tag + ":midi");
  const unsigned inIndex = find(in, "dazur-bench-echo-out-" + tag + ":midi");
  if (outIndex == out.getPortCount() || inIndex == in.getPortCount()) {
    state.SkipWithError("echo ports not found");
    return;
  }
  out.openPort(outIndex, "out");
  in.ignoreTypes(false, true, true);
  in.setCallback(&Client::OnReply, &client);
  in.openPort(inIndex, "in");
  const std::vector<unsigned char> choose = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x04, 0x02, 0x02, 0xF7};
  const std::vector<unsigned char> request =
      percSetGet ? std::vector<unsigned char>{0xF0, 0x3F, 0x00, 0x25, 0x52, 0x52, 0x00, 0x00, 0x00, 0x00, 0x48, 0xF7}
                 : std::vector<unsigned char>{0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x05, 0x00, 0x00, 0x00, 0x27, 0xF7};
  std::unique_lock lock(client.mutex);
  auto send = [&] {
    client.got = false;
    if (percSetGet) out.sendMessage(choose.data(), choose.size());
    out.sendMessage(request.data(), request.size());
  };
  auto arrived = [&] { return client.arrived.wait_for(lock, std::chrono::seconds(1), [&] { return client.got; }); };
  if (!WarmedUp(send, arrived)) {
    state.SkipWithError("the echo does not answer");
    return;
  }
  int lost = 0;
  for (auto _ : state) {
    if (!TimedRoundTrip(state, lost, send, arrived)) {
      state.SkipWithError("an echo did not arrive within a second, three times in a row");
      break;
    }
  }
  state.counters["lost"] = lost;
}

// The perc set window's GET button, clicked, to the fetched entry on its controls: HolePercSet's
// two messages, dazur-device, the input port, the dump parser and ShowPercSetEntry.
void BM_PercSetGetToShown(benchmark::State& state) {
  if (!Device().Ready()) {
    state.SkipWithError("dazur-device did not start");
    return;
  }
  auto backend = std::make_shared<dazur::midi::RtMidiBackend>(dazur::midi::RtApi::Jack, "dazur-bench-percset");
  dazur::midi::TMidiOutput output(backend);
  dazur::midi::TMidiInput input(backend);
  dazur::ConfigureEditorInput(input);
  dazur::TDeviceState device;
  device.MidiInName = Device().OutPort();
  device.MidiOutName = Device().InPort();
  output.SetProductName(device.MidiOutName);
  input.SetProductName(device.MidiInName);
  if (!output.OpenPort()) {
    state.SkipWithError("cannot open the device's input");
    return;
  }
  input.OpenPort();
  input.StartPort();
  // No error box may wait for a click here (a missing name list, say): the text goes to stderr.
  dazur::SetErrorShower([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
  dazur::SysexProtocol protocol(device, output);
  dazur::FileDialogs dialogs(nullptr);
  dazur::TestNotes notes(output);
  dazur::DeviceEdits edits(device, protocol);
  dazur::TfrmPercSet window(device, protocol, edits, notes, dialogs);
  device.PartRecord(dazur::kPercussion)[3] = 2;
  window.FormActivate();
  // The application's one-line hand-over to the window, and the end of the measurement.
  QEventLoop loop;
  struct Views : dazur::test::RecordingViews {
    dazur::TfrmPercSet* window = nullptr;
    void ShowPercSetEntry(std::uint8_t slot) override {
      RecordingViews::ShowPercSetEntry(slot);
      window->ShowPercSetEntry(slot);
    }
  } views;
  views.window = &window;
  dazur::IncomingMessages incoming(device, views);
  input.OnMidiInput = [&] {
    incoming.MidiInputMidiInput(input);
    if (!views.calls.empty()) loop.quit();
  };
  auto* get = window.findChild<QPushButton*>("btGet");
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { loop.exit(1); });
  auto click = [&] {
    views.calls.clear();
    get->click();
  };
  auto shown = [&] {
    timeout.start(1000);
    return !views.calls.empty() || loop.exec() == 0;
  };
  if (!WarmedUp(click, shown)) {
    state.SkipWithError("dazur-device does not answer the window's GET");
    return;
  }
  int lost = 0;
  for (auto _ : state) {
    if (!TimedRoundTrip(state, lost, click, shown)) {
      state.SkipWithError("the entry was not shown within a second, three times in a row");
      break;
    }
  }
  state.counters["lost"] = lost;
  if (window.ValueLabel("slbLevel")->text() != "100") state.SkipWithError("the entry shown is not the device's");
}

BENCHMARK(BM_RawEchoRoundTrip)
    ->Args({48, 0})
    ->Args({153, 0})
    ->Args({153, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);
BENCHMARK(BM_EditorRoundTrip)->Arg(48)->Arg(153)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_PercSetGetToShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
