// The choice of the MIDI system at start: where no ALSA sequencer exists the program falls back
// to JACK without a word on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "midi/RtMidiBackend.h"

namespace dazur::midi {
namespace {

TEST(AlsaProbe, ChoosingTheMidiSystemWritesNothingToStandardError) {
  // The choice is made once per process: a fresh one shows what a start prints.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DAZUR_MIDI_API");
        const RtApi api = RtApiFromEnvironment();
        std::cerr.flush();
        std::fflush(stderr);
        std::_Exit(api == RtApi::Alsa || api == RtApi::Jack ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace dazur::midi
