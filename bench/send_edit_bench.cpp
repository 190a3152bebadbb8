// What the editor's send path costs on top of the platform: SendEdit through TMidiOutput on the
// RtMidi JACK backend against RtMidi's own sendMessage of the same bytes; through the port also
// with the MIDI monitor's tap, its window closed and shown. Needs a JACK server
// (scripts/bench starts one).
#include <benchmark/benchmark.h>
#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <vector>
#include <memory>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "e2e/JackReceiver.h"
#include "editor/SoundParameters.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiOutput.h"
#include "monitor/MonitorModel.h"

namespace {

constexpr int kMessages = 10000;
// RtMidi's JACK ring holds a few kilobytes; batches that fit it measure the send path rather
// than JACK's period, and the pause between batches (not timed) lets the server drain them.
constexpr int kBatch = 500;

dazur::test::JackReceiver& Receiver() {
  static dazur::test::JackReceiver receiver("dazur-bench-rx");
  return receiver;
}

// Times each batch on its own; the median batch is reported per message as well, since a batch
// that meets a JACK period or a cold cache says little about the send path itself.
template <typename Send>
void RunBatches(benchmark::State& state, Send send) {
  std::vector<double> perMessage;
  for (auto _ : state) {
    std::chrono::duration<double> elapsed{0};
    for (int sent = 0; sent < kMessages; sent += kBatch) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kBatch; ++i) send(static_cast<std::uint8_t>((sent + i) & 0x7F));
      const std::chrono::duration<double> batch = std::chrono::steady_clock::now() - start;
      elapsed += batch;
      perMessage.push_back(batch.count() * 1e9 / kBatch);
      QCoreApplication::processEvents();  // the GUI thread releases the finished buffers
      Receiver().Take(kBatch, std::chrono::milliseconds(200));
    }
    state.SetIterationTime(elapsed.count());
  }
  std::sort(perMessage.begin(), perMessage.end());
  state.counters["median_ns"] = perMessage[perMessage.size() / 2];
  state.counters["per_message_ns"] =
      benchmark::Counter(kMessages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SendEditThroughPort(benchmark::State& state) {
  if (!Receiver().Ok()) {
    state.SkipWithError("no JACK server");
    return;
  }
  auto backend = std::make_shared<dazur::midi::RtMidiBackend>(dazur::midi::RtApi::Jack, "dazur-bench-port");
  dazur::midi::TMidiOutput output(backend);
  output.SetProductName(Receiver().PortName());
  if (!output.OpenPort()) {
    state.SkipWithError("cannot open the receiver");
    return;
  }
  // 0: no monitor; 1: the monitor's tap with the window closed (a counter); 2: with the window
  // shown (a copy and a time each, taken into the table between batches).
  dazur::monitor::MonitorLog log;
  dazur::monitor::MonitorModel model(log);
  if (state.range(0) > 0) {
    output.OnSent = [&](const std::uint8_t* bytes, std::size_t length, const char* error) {
      log.Sent({bytes, length}, error);
    };
  }
  log.SetRecording(state.range(0) == 2);
  dazur::TDeviceState device;
  dazur::SysexProtocol protocol(device, output);
  RunBatches(state, [&](std::uint8_t value) { protocol.SendEdit(dazur::SoundEditPayload(5, 0x0B, value)); });
  QCoreApplication::processEvents();
  state.SetLabel(state.range(0) == 0 ? "no monitor" : state.range(0) == 1 ? "monitor closed" : "monitor shown");
}

void BM_RawRtMidiSend(benchmark::State& state) {
  if (!Receiver().Ok()) {
    state.SkipWithError("no JACK server");
    return;
  }
  RtMidiOut out(RtMidi::UNIX_JACK, "dazur-bench-raw");
  unsigned index = out.getPortCount();
  for (unsigned i = 0; i < out.getPortCount(); ++i) {
    if (out.getPortName(i) == Receiver().PortName()) index = i;
  }
  if (index == out.getPortCount()) {
    state.SkipWithError("receiver not listed");
    return;
  }
  out.openPort(index, "out");
  std::uint8_t message[] = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x05, 0x0B, 0x00, 0xF7};
  RunBatches(state, [&](std::uint8_t value) {
    message[8] = value;
    out.sendMessage(message, sizeof message);
  });
}

BENCHMARK(BM_RawRtMidiSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SendEditThroughPort)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

