// Request to parsed dump over JACK: the editor's whole incoming road (output port, dazur-device,
// input port ring and wake-up, hex text, parser) against a bare RtMidi echo that answers a
// request with a message of the same size.
#include <benchmark/benchmark.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <condition_variable>
#include <mutex>

#include "app/IncomingMessages.h"
#include "app/InputSettings.h"
#include "app/SysexProtocol.h"
#include "e2e/DeviceProcess.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "support/RecordingViews.h"

namespace {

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
  const auto payload = percSet ? dazur::PercSetRequestPayload(2) : dazur::SoundRequestPayload(5);
  device.ExpectedReply = percSet ? dazur::kReplyPercSet : dazur::kReplySound;
  device.CurrentPart = 5;
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { loop.exit(1); });
  for (auto _ : state) {
    views.calls.clear();
    protocol.SendRequest(payload);
    timeout.start(1000);
    // Waits the way dazur does: blocked in the event loop until the wake-up arrives.
    if (views.calls.empty() && loop.exec() != 0) {
      state.SkipWithError("a dump did not arrive within a second");
      break;
    }
  }
}

// The same round trip with nothing but RtMidi: an echo on virtual ports answers every request
// with a reply of the given size; the client waits on a condition variable.
void BM_RawEchoRoundTrip(benchmark::State& state) {
  const std::size_t replySize = static_cast<std::size_t>(state.range(0));
  // Client names of their own for each size, so no earlier run's ports can be mistaken for these.
  const std::string tag = std::to_string(replySize);
  struct Echo {
    explicit Echo(const std::string& tag)
        : out(RtMidi::UNIX_JACK, "dazur-bench-echo-out-" + tag), in(RtMidi::UNIX_JACK, "dazur-bench-echo-in-" + tag) {}
    std::vector<unsigned char> reply;
    RtMidiOut out;
    RtMidiIn in;
    static void OnRequest(double, std::vector<unsigned char>*, void* self) {
      auto* echo = static_cast<Echo*>(self);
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
  const std::vector<unsigned char> request = {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x05, 0x00, 0x00, 0x00, 0x27, 0xF7};
  for (auto _ : state) {
    std::unique_lock lock(client.mutex);
    client.got = false;
    out.sendMessage(request.data(), request.size());
    if (!client.arrived.wait_for(lock, std::chrono::seconds(1), [&] { return client.got; })) {
      state.SkipWithError("an echo did not arrive within a second");
      break;
    }
  }
}

BENCHMARK(BM_RawEchoRoundTrip)->Arg(48)->Arg(153)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_EditorRoundTrip)->Arg(48)->Arg(153)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
