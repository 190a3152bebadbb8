// The random sound generator's table and drawing, without the window.
#include "editor/RandomSound.h"

#include <gtest/gtest.h>

#include <set>

namespace dazur {
namespace {

// Each box is drawn this many times alone; if a draw is even over 0..127, the chance that one end
// is never seen is (127/128)^3000, about 6e-11.
constexpr int kPresses = 3000;  // enough to reach both ends of 0 .. 127 with certainty in practice

// Byte i holds 100 + i % 20, so every call gives an equal record and a test can compare against a
// fresh call to see which bytes a draw moved.
SoundPartRecord SomeSound() {
  SoundPartRecord record{};
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(100 + i % 20);
  return record;
}

// Linear search by control name; an unknown name records a non-fatal failure and returns 0, so the
// test goes on with the first box instead of indexing out of range.
std::size_t IndexOf(std::string_view control) {
  for (std::size_t i = 0; i < kRandomParameters.size(); ++i) {
    if (kRandomParameters[i].control == control) return i;
  }
  ADD_FAILURE() << "no box " << control;
  return 0;
}

// With one box ticked at a time, no byte but that box's may move, and the least and greatest
// values seen over kPresses draws must equal the range's ends exactly, so both a short range and
// an overshoot fail.
TEST(RandomSound, EachBoxDrawsOverItsWholeRangeAndTouchesOnlyItsByte) {
  struct Range {
    const char* control;
    int min, max;
  };
  // Matched to the parameter table by name through IndexOf, so the row order need not follow it;
  // the size check below makes it cover as many boxes as kRandomParameters has.
  const Range ranges[] = {
      {"chkWave", 0, 9},  // a wave field of ten entries
      {"chkLevel", 0, 127},       {"chkTune", 0, 127},        {"chkGlide", 0, 127},
      {"chkAccent", 0, 127},      {"chkEnvelope", 0, 127},    {"chkDynamic", 0, 127},
      {"chkAttack", 0, 127},      {"chkDecay", 0, 127},       {"chkSustain", 0, 127},
      {"chkRelease", 0, 127},     {"chkMixLevel", 0, 127},    {"chkMixFx1", 0, 127},
      {"chkMixFx2", 0, 127},      {"chkMixPanning", 0, 127},  {"chkLFOWave", 0, 4},
      {"chkLFORate", 0, 120},     {"chkLFODepth", 0, 127},    {"chkLFOPitch", 0, 127},
      {"chkLFOFilter", 0, 127},   {"chkLFOADSR", 0, 127},     {"chkFilterDrive", 27, 127},
      {"chkCutoff", 0, 127},      {"chkReso", 0, 127},        {"chkVCAGate", 0, 1},
  };
  ASSERT_EQ(std::size(ranges), kRandomParameters.size());
  RandomSoundGenerator generator;
  for (const Range& range : ranges) {
    const std::size_t index = IndexOf(range.control);
    const std::size_t byte = kRandomParameters[index].recordByte;
    RandomTicks ticks{};
    ticks[index] = true;
    std::set<int> seen;
    for (int press = 0; press < kPresses; ++press) {
      SoundPartRecord record = SomeSound();
      // The third argument is the wave field's entry count; the 0..9 row for chkWave goes with the
      // 10 passed here.
      ASSERT_TRUE(generator.Vary(record, ticks, 10));
      seen.insert(record[byte]);
      // Putting the drawn byte back to its starting value must give SomeSound again, which proves
      // the draw touched only that byte.
      SoundPartRecord others = record;
      others[byte] = SomeSound()[byte];
      ASSERT_EQ(others, SomeSound()) << range.control << " changed another byte";
    }
    // std::set keeps its values ordered, so begin and rbegin are the least and greatest values
    // drawn.
    EXPECT_EQ(*seen.begin(), range.min) << range.control;
    EXPECT_EQ(*seen.rbegin(), range.max) << range.control;
  }
}

// With no box ticked, Vary reports false and the record keeps every starting value.
TEST(RandomSound, NothingTickedChangesNothing) {
  RandomSoundGenerator generator;
  SoundPartRecord record = SomeSound();
  EXPECT_FALSE(generator.Vary(record, RandomTicks{}, 10));
  EXPECT_EQ(record, SomeSound());
}

// Bytes 0, 1, 2, 10, 27 and 29 must keep their starting values even with every box ticked, over
// 100 draws.
TEST(RandomSound, EverythingTickedLeavesTheBytesNoBoxStandsFor) {
  RandomSoundGenerator generator;
  RandomTicks all;
  all.fill(true);
  for (int press = 0; press < 100; ++press) {
    SoundPartRecord record = SomeSound();
    generator.Vary(record, all, 10);
    for (std::size_t byte : {0, 1, 2, 10, 27, 29}) EXPECT_EQ(record[byte], SomeSound()[byte]) << byte;
  }
}

// Byte 3 is checked at both ends of the entry count: 0 entries must always give 0, and 300 entries
// must still give at most 127.
TEST(RandomSound, TheWaveStaysWithinTheWaveFieldAndWithinADataByte) {
  RandomSoundGenerator generator;
  RandomTicks ticks{};
  ticks[IndexOf("chkWave")] = true;
  for (int press = 0; press < 200; ++press) {
    SoundPartRecord empty = SomeSound();
    generator.Vary(empty, ticks, 0);
    EXPECT_EQ(empty[3], 0) << "an empty wave field always gives 0";
    SoundPartRecord huge = SomeSound();
    generator.Vary(huge, ticks, 300);
    EXPECT_LE(huge[3], 127);
  }
}

TEST(RandomSound, TwoPressesInARowGiveDifferentSounds) {
  // Seeding from the clock at each press would give the same sound twice within one tick.
  RandomSoundGenerator generator;
  // One generator serves both calls, so its state carries from the first draw into the second.
  RandomTicks all;
  all.fill(true);
  SoundPartRecord first = SomeSound(), second = SomeSound();
  generator.Vary(first, all, 10);
  generator.Vary(second, all, 10);
  EXPECT_NE(first, second);
}

// The cases show that with the first flag character '1' sustain/release is Keep; with '0' it is
// enabled for every part but percussion. Across all rows, tune is disabled only for percussion and
// glide is enabled only for bass.
TEST(RandomSound, AvailabilityByPartForBothStatesOfFlagOne) {
  using enum BoxSetting;
  struct Case {
    int part;
    const char* flags;
    BoxSetting tune, glide, sustainRelease;
  };
  const Case cases[] = {
      {kKick, "00", Enable, UntickAndDisable, Enable},
      {kSnare, "01", Enable, UntickAndDisable, Enable},
      {kHihat, "00", Enable, UntickAndDisable, Enable},
      {kPercussion, "00", UntickAndDisable, UntickAndDisable, UntickAndDisable},
      {kBass, "00", Enable, Enable, Enable},
      {kKick, "10", Enable, UntickAndDisable, Keep},
      {kPercussion, "11", UntickAndDisable, UntickAndDisable, Keep},
      {kBass, "10", Enable, Enable, Keep},
  };
  for (const Case& c : cases) {
    const RandomAvailability a = RandomAvailabilityFor(c.part, c.flags);
    EXPECT_EQ(a.tune, c.tune) << c.part << " " << c.flags;
    EXPECT_EQ(a.glide, c.glide) << c.part << " " << c.flags;
    EXPECT_EQ(a.sustainRelease, c.sustainRelease) << c.part << " " << c.flags;
  }
}

}  // namespace
}  // namespace dazur
