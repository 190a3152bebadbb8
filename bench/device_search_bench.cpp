// dazur_search_bench: how long the search for the device takes over JACK with ten outputs, one of
// them dazur-device's, the other nine quiet clients, and as many inputs as the server offers. Run
// against a JACK server (scripts/bench starts one). Prints each round and the median.
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "app/DeviceSearch.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "midi/RtMidiBackend.h"

namespace {

constexpr int kRounds = 3;
constexpr int kQuietOutputs = 9;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qt(argc, argv);
  if (!dazur::test::JackServerConfigured()) {
    std::fprintf(stderr, "dazur_search_bench: no JACK server named in JACK_DEFAULT_SERVER (scripts/bench starts one)\n");
    return 2;
  }
  const std::string tag = std::to_string(getpid());
  dazur::test::DeviceProcess device("dazur-bench-sought-" + tag);
  if (!device.Ready()) {
    std::fprintf(stderr, "dazur_search_bench: dazur-device did not start\n");
    return 1;
  }
  std::vector<std::unique_ptr<dazur::test::JackReceiver>> quiet;
  for (int i = 0; i < kQuietOutputs; ++i) {
    quiet.push_back(std::make_unique<dazur::test::JackReceiver>("dazur-bench-quiet" + std::to_string(i) + "-" + tag));
    if (!quiet.back()->Ok()) {
      std::fprintf(stderr, "dazur_search_bench: a quiet client did not start\n");
      return 1;
    }
  }
  auto backend = std::make_shared<dazur::midi::RtMidiBackend>(dazur::midi::RtApi::Jack, "dazur-bench-search-" + tag);
  std::vector<double> took;
  int missed = 0;
  for (int round = 0; static_cast<int>(took.size()) < kRounds; ++round) {
    dazur::DeviceSearch search(backend, backend);
    std::optional<dazur::DeviceSearchResult> result;
    search.OnFinished = [&](const dazur::DeviceSearchResult& r) { result = r; };
    QElapsedTimer clock;
    clock.start();
    search.Start();
    while (!result && clock.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!result) {
      std::fprintf(stderr, "dazur_search_bench: the search did not end\n");
      return 1;
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const bool found = result->found.size() == 1 && result->found[0].output == device.InPort();
    std::printf("round %d: %zu outputs asked, %zu inputs heard, %s, %.0f ms "
                "(bound %zu x 500 ms, 500 ms quiet, the device asked once more, opening)\n",
                round + 1, result->outputsAsked, result->inputsHeard, found ? "device found" : "DEVICE NOT FOUND", ms,
                result->outputsAsked);
    if (found) {
      took.push_back(ms);
      continue;
    }
    // The search asks each output once: a question or its answer lost on an xrun of JACK's dummy
    // driver (a loaded machine) misses the device. Such a round is said and run again; a device
    // missed as often as it is found is a fault of the search.
    if (++missed == kRounds) {
      std::fprintf(stderr, "dazur_search_bench: the device was missed in %d rounds\n", missed);
      return 1;
    }
  }
  std::sort(took.begin(), took.end());
  std::printf("search with %d outputs, one of them the device: median %.0f ms of the rounds that found it (%d missed)\n",
              kQuietOutputs + 1, took[kRounds / 2], missed);
  return 0;
}
