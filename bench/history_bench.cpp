// What the history costs: memory of a full history (1,000 entries) of parameter edits and of
// whole sounds, and the time to record an edit and to undo one, on the virtual port.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "history/DeviceEdits.h"
#include "midi/TMidiOutput.h"
#include "midi/VirtualMidiBackend.h"

namespace {

struct Link {
  Link() {
    output.SetProductName("Device");
    output.OpenPort();
    // Each edit is a gesture of its own: two seconds apart.
    edits.Now = [this] { return now += std::chrono::seconds(2); };
  }
  std::shared_ptr<dazur::midi::VirtualMidiBackend> backend =
      std::make_shared<dazur::midi::VirtualMidiBackend>(std::vector<std::string>{"Device"});
  dazur::midi::TMidiOutput output{backend};
  dazur::TDeviceState state;
  dazur::SysexProtocol protocol{state, output};
  dazur::DeviceEdits edits{state, protocol};
  dazur::DeviceEdits::Clock::time_point now{};
};

void Drain(Link& link) {
  QCoreApplication::sendPostedEvents();
  link.backend->ClearSent();
}

void BM_HistoryOfParameterEdits(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Link link;
    for (int i = 0; i < static_cast<int>(dazur::History::kCapacity); ++i) {
      link.edits.SetSoundParameter(1 + i % 5, 0x0B, 12, static_cast<std::uint8_t>(i % 128));
      if (i % 100 == 99) Drain(link);
    }
    bytes = link.edits.history().MemoryBytes();
    Drain(link);
  }
  state.counters["entries"] = static_cast<double>(dazur::History::kCapacity);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_entry"] = static_cast<double>(bytes) / dazur::History::kCapacity;
}
BENCHMARK(BM_HistoryOfParameterEdits)->Unit(benchmark::kMillisecond);

void BM_HistoryOfWholeSounds(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Link link;
    for (int i = 0; i < static_cast<int>(dazur::History::kCapacity); ++i) {
      dazur::SoundPartRecord record = dazur::InitialSoundPartRecord();
      record[12] = static_cast<std::uint8_t>(i % 128);
      record[13] = static_cast<std::uint8_t>(i / 128);
      link.edits.SetSoundRecord(1 + i % 5, record, dazur::EditCause::Random);
      if (i % 100 == 99) Drain(link);
    }
    bytes = link.edits.history().MemoryBytes();
    Drain(link);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_entry"] = static_cast<double>(bytes) / dazur::History::kCapacity;
}
BENCHMARK(BM_HistoryOfWholeSounds)->Unit(benchmark::kMillisecond);

// One undo and its redo of a parameter entry in a full history.
void BM_UndoRedoInAFullHistory(benchmark::State& state) {
  Link link;
  for (int i = 0; i < static_cast<int>(dazur::History::kCapacity); ++i) {
    link.edits.SetSoundParameter(1 + i % 5, 0x0B, 12, static_cast<std::uint8_t>(i % 128));
    if (i % 100 == 99) Drain(link);
  }
  int n = 0;
  for (auto _ : state) {
    link.edits.Undo();
    link.edits.Redo();
    if (++n % 50 == 0) {
      state.PauseTiming();
      Drain(link);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_UndoRedoInAFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
