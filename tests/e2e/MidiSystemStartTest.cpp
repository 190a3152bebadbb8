// The start shows its window before anything of the MIDI system opens.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/MidiSystem.h"
#include "e2e/JackReceiver.h"

namespace dazur {
namespace {

// The program's MIDI system opens its JACK client at the first look at the devices; a patchbay
// sees nothing before.
TEST(MidiSystemStart, TheProgramsClientOpensAtTheFirstLookAtTheDevicesAndNotBefore) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  jack_client_t* watcher = jack_client_open("dazur-e2e-watch", JackNoStartServer, nullptr);
  ASSERT_NE(watcher, nullptr) << "cannot reach the JACK server";
  const auto programsPorts = [watcher] {
    std::vector<std::string> names;
    if (const char** ports = jack_get_ports(watcher, "^dazur:", nullptr, 0)) {
      for (const char** p = ports; *p != nullptr; ++p) names.emplace_back(*p);
      jack_free(ports);
    }
    return names;
  };

  const char* previous = std::getenv("DAZUR_MIDI_API");
  const std::string kept = previous ? previous : "";
  setenv("DAZUR_MIDI_API", "jack", 1);
  {
    MidiSystem midi = MakeMidiSystem();
    // Time enough for an open that would run beside the window's building.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(programsPorts().empty()) << "opened before any look at the devices";
    midi.devices->OutputCount();
    EXPECT_EQ(programsPorts(), (std::vector<std::string>{"dazur:in", "dazur:out"}));
  }
  if (previous) {
    setenv("DAZUR_MIDI_API", kept.c_str(), 1);
  } else {
    unsetenv("DAZUR_MIDI_API");
  }
  jack_client_close(watcher);
}

}  // namespace
}  // namespace dazur
