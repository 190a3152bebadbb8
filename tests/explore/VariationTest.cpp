// Variation, nudge, cross and blend of a part's record, without any window.
#include "explore/Variation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>

#include "editor/SoundParameters.h"

namespace dazur::explore {
namespace {

constexpr int kWaves = 10;

// Searches kRandomParameters in order for the box with this control name. An unknown name adds a
// test failure and returns box 0, so the test goes on against the first box rather than indexing
// out of range.
std::size_t Box(std::string_view control) {
  for (std::size_t i = 0; i < kRandomParameters.size(); ++i) {
    if (kRandomParameters[i].control == control) return i;
  }
  ADD_FAILURE() << "no box " << control;
  return 0;
}

// RandomTicks{} value-initialises every tick to false, so only the named boxes end up ticked.
RandomTicks Only(std::initializer_list<std::string_view> controls) {
  RandomTicks ticks{};
  for (std::string_view control : controls) ticks[Box(control)] = true;
  return ticks;
}

// The array starts uninitialised here, but fill sets every element, so no tick is left undefined.
RandomTicks All() {
  RandomTicks ticks;
  ticks.fill(true);
  return ticks;
}

// Every byte in range for its parameter, each one different from its neighbours.
SoundPartRecord SomeSound() {
  // The {} zeroes the record, and the loop then overwrites every byte with 30 + 3·i, so byte 0 is
  // 30 and byte 1 is 33.
  SoundPartRecord record{};
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(30 + 3 * i);
  // The list bytes get small values that sit inside their lists: wave 4 of the 10 waves, LFO wave
  // 2 of 0 .. 4, and gate 0 of 0 .. 1.
  record[3] = 4;   // wave
  record[10] = 1;  // filter type
  record[18] = 0;  // VCA gate
  record[21] = 2;  // LFO wave
  return record;
}

// Maps a box to the record index it varies, so a test can read or set that parameter's byte.
std::uint8_t ByteOf(std::string_view control) { return kRandomParameters[Box(control)].recordByte; }

// Full amount must reproduce the plain draw exactly. A second engine with the same seed replays
// one uniform draw per ticked box, in box order. Comparing the two engines afterwards proves that
// Vary consumed the same number of random values.
TEST(Variation, FullAmountIsTheDoDrawOneUniformDrawPerTickedBoxInBoxOrder) {
  const RandomTicks ticks[] = {All(), Only({"chkWave"}), Only({"chkFilterDrive", "chkVCAGate", "chkLFORate"}),
                               Only({"chkLFOWave", "chkLevel", "chkReso"})};
  for (const RandomTicks& ticked : ticks) {
    for (const int waveCount : {0, 1, kWaves, 300}) {
      for (const unsigned seed : {1u, 77u, 123456u}) {
        // The draw DO has always made: uniform over the box's range, the wave up to the field's end.
        std::mt19937 expectedEngine(seed);
        SoundPartRecord expected = SomeSound();
        for (std::size_t i = 0; i < kRandomParameters.size(); ++i) {
          if (!ticked[i]) continue;
          const RandomParameter& p = kRandomParameters[i];
          // The wave box's top follows the wave count, clamped to a data byte. A count of 0 or 1
          // gives 0, kWaves gives 9, and 300 gives 127.
          const int max = p.waveField ? std::clamp(waveCount - 1, 0, 127) : p.max;
          expected[p.recordByte] = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(p.min, max)(expectedEngine));
        }
        std::mt19937 engine(seed);
        SoundPartRecord record = SomeSound();
        // Vary reports true whenever a box is ticked, even when nothing moves. It returns false
        // only when no box is ticked.
        ASSERT_TRUE(Vary(record, ticked, 1.0, engine, waveCount));
        EXPECT_EQ(record, expected) << "waves " << waveCount << ", seed " << seed;
        EXPECT_EQ(engine, expectedEngine) << "as many draws as DO made";
      }
    }
  }
}

// Equality of the engine with its copy proves that amount 0 makes no draw at all, not just that it
// leaves the values alone.
TEST(Variation, ZeroAmountChangesNothingAndDrawsNothing) {
  std::mt19937 engine(5);
  const std::mt19937 before = engine;
  SoundPartRecord record = SomeSound();
  EXPECT_TRUE(Vary(record, All(), 0.0, engine, kWaves));
  EXPECT_EQ(record, SomeSound());
  EXPECT_EQ(engine, before);
  // Nothing ticked at any amount: nothing changes.
  for (const double amount : {0.3, 1.0}) {
    // The record is still the SomeSound record, because the zero-amount call above left it
    // untouched.
    EXPECT_FALSE(Vary(record, RandomTicks{}, amount, engine, kWaves));
    EXPECT_EQ(record, SomeSound());
  }
}

// A statistical test. The bounds follow from a normal step cut to the range: 0.8 × 2.5 gives a
// mean of about 2.0 inside 1.6 .. 2.5. The 20000 draws keep the sampled mean well inside each
// window.
TEST(Variation, ANumericStepSpreadsWithTheAmountAndStaysInRange) {
  struct Case {
    const char* control;
    int start;
    double amount;
    double meanLow, meanHigh;  // the mean distance from the start
  };
  // From the bottom of the range the steps are the upper half of a normal distribution cut off at
  // the top: its mean is about 0.8 spread for small spreads, near half the range for large ones.
  const Case cases[] = {
      {"chkCutoff", 0, 0.1, 1.6, 2.5},    // spread 2.5: a few units
      {"chkCutoff", 0, 0.5, 43.0, 49.0},  // spread 63.5: half the range
      {"chkCutoff", 0, 0.9, 58.5, 64.0},  // spread 206: nearly uniform over the range
      {"chkCutoff", 64, 0.1, 1.6, 2.5},
      {"chkFilterDrive", 27, 0.5, 33.0, 39.0},  // spread 50 over 27 .. 127
      {"chkLFORate", 120, 0.1, 1.3, 2.2},       // spread 2.4 below the top of 0 .. 120
  };
  constexpr int kDraws = 20000;
  std::mt19937 engine(42);
  for (const Case& c : cases) {
    const RandomParameter& p = kRandomParameters[Box(c.control)];
    double distance = 0.0;
    int farthest = 0;
    for (int i = 0; i < kDraws; ++i) {
      SoundPartRecord record = SomeSound();
      // Only the varied byte is set to the case's start; every other byte keeps the SomeSound
      // value.
      record[p.recordByte] = static_cast<std::uint8_t>(c.start);
      Vary(record, Only({c.control}), c.amount, engine, kWaves);
      const int value = record[p.recordByte];
      // The range is checked on every draw, not just on average. A single step outside min .. max
      // stops the case.
      ASSERT_GE(value, p.min) << c.control;
      ASSERT_LE(value, p.max) << c.control;
      distance += std::abs(value - c.start);
      farthest = std::max(farthest, std::abs(value - c.start));
    }
    const double mean = distance / kDraws;
    EXPECT_GE(mean, c.meanLow) << c.control << " at " << c.amount;
    EXPECT_LE(mean, c.meanHigh) << c.control << " at " << c.amount;
    // At spread 2.5, a distance of 20 is eight spreads. A step that far means the step is not
    // local.
    if (c.amount < 0.2) {
      EXPECT_LE(farthest, 20) << c.control << ": a small amount stays near";
    }
  }
}

// Every draw starts from list value 1. The share of draws that left 1 therefore estimates the
// change probability, which must lie within 0.02 of the amount.
TEST(Variation, AListTakesAnotherOfItsValuesWithTheAmountAsProbability) {
  struct Case {
    const char* control;
    int count;  // the list's values are 0 .. count - 1
  };
  const Case cases[] = {{"chkWave", kWaves}, {"chkLFOWave", 5}, {"chkVCAGate", 2}};
  constexpr int kDraws = 10000;
  std::mt19937 engine(7);
  for (const Case& c : cases) {
    const std::uint8_t at = ByteOf(c.control);
    for (const double amount : {0.1, 0.5, 0.9}) {
      int changed = 0;
      std::set<int> values;
      for (int i = 0; i < kDraws; ++i) {
        SoundPartRecord record = SomeSound();
        record[at] = 1;
        Vary(record, Only({c.control}), amount, engine, kWaves);
        values.insert(record[at]);
        if (record[at] != 1) ++changed;
      }
      EXPECT_NEAR(changed / double(kDraws), amount, 0.02) << c.control << " at " << amount;
      EXPECT_EQ(*values.begin(), 0) << c.control;
      // The set's lowest value is 0, its highest is count − 1 and it holds exactly count values.
      // Together these show that every list value was reached and nothing outside the list.
      EXPECT_EQ(*values.rbegin(), c.count - 1) << c.control << ": every value reached, none beyond";
      EXPECT_EQ(values.size(), static_cast<std::size_t>(c.count)) << c.control;
    }
  }
}

TEST(Variation, OnlyTickedBytesChange) {
  std::mt19937 engine(3);
  for (const double amount : {0.2, 0.7, 1.0}) {
    for (int i = 0; i < 200; ++i) {
      SoundPartRecord record = SomeSound();
      Vary(record, Only({"chkCutoff", "chkLFOWave"}), amount, engine, kWaves);
      // The two ticked bytes are put back to their SomeSound values. Any remaining difference must
      // then be an unticked byte that changed.
      record[ByteOf("chkCutoff")] = SomeSound()[ByteOf("chkCutoff")];
      record[ByteOf("chkLFOWave")] = SomeSound()[ByteOf("chkLFOWave")];
      ASSERT_EQ(record, SomeSound()) << amount;
    }
  }
}

// A toward nudge gives start + fraction·(target − start); an away nudge gives start −
// fraction·(target − start). Either result is clamped to the box's range. For example, 20 moved
// away from 100 by 0.25 gives 0. The same move by 0.5 gives −20, which is clamped to 0. 60 moved
// away from 50 by 0.5 gives 65.
TEST(Variation, NudgeMovesTheFractionTowardOrAwayClampedToRange) {
  struct Case {
    const char* control;
    int start, target;
    double fraction;
    bool away;
    int expected;
  };
  const Case cases[] = {
      {"chkCutoff", 20, 100, 0.25, false, 40},       {"chkCutoff", 20, 100, 1.0, false, 100},
      {"chkCutoff", 20, 100, 0.0, false, 20},        {"chkCutoff", 100, 20, 0.5, false, 60},
      {"chkCutoff", 20, 100, 0.25, true, 0},         {"chkCutoff", 20, 100, 0.5, true, 0},  // -20 clamped
      {"chkCutoff", 100, 20, 0.5, true, 127},        // 140 clamped
      {"chkCutoff", 60, 50, 0.5, true, 65},          {"chkFilterDrive", 40, 100, 0.5, true, 27},  // 10 clamped
      {"chkLFORate", 110, 50, 0.5, true, 120},       // 140 clamped to the rate's end
  };
  std::mt19937 engine(11);
  for (const Case& c : cases) {
    SoundPartRecord record = SomeSound();
    SoundPartRecord target = SomeSound();
    const std::uint8_t at = ByteOf(c.control);
    record[at] = static_cast<std::uint8_t>(c.start);
    target[at] = static_cast<std::uint8_t>(c.target);
    // The target's level byte is made different but is not ticked. The check below shows that
    // Nudge copies nothing from an unticked byte.
    target[ByteOf("chkLevel")] = 0;  // not ticked: never taken
    Nudge(record, target, Only({c.control}), c.fraction, c.away, engine, kWaves);
    EXPECT_EQ(record[at], c.expected) << c.control << " " << c.start << (c.away ? " away from " : " toward ")
                                      << c.target << " by " << c.fraction;
    EXPECT_EQ(record[ByteOf("chkLevel")], SomeSound()[ByteOf("chkLevel")]);
  }
}

// A list byte either stays put or jumps to the target's value, with the fraction as the
// probability. Moving away from the target's value switches to another list value, again with the
// fraction as the probability. A fraction of 0 never switches and 1 always does.
TEST(Variation, NudgeSwitchesAListToOrFromTheTargetsValueWithTheFractionAsProbability) {
  constexpr int kDraws = 10000;
  std::mt19937 engine(13);
  const std::uint8_t at = ByteOf("chkLFOWave");
  for (const double fraction : {0.0, 0.3, 1.0}) {
    int toward = 0, away = 0;
    for (int i = 0; i < kDraws; ++i) {
      SoundPartRecord record = SomeSound(), target = SomeSound();
      record[at] = 1;
      target[at] = 3;
      Nudge(record, target, Only({"chkLFOWave"}), fraction, false, engine, kWaves);
      ASSERT_TRUE(record[at] == 1 || record[at] == 3) << "nothing in between";
      if (record[at] == 3) ++toward;
      record[at] = 3;  // now on the target's value
      Nudge(record, target, Only({"chkLFOWave"}), fraction, true, engine, kWaves);
      // LFO wave values run 0 .. 4, so an away switch must land inside that list.
      ASSERT_LE(record[at], 4);
      if (record[at] != 3) ++away;
    }
    EXPECT_NEAR(toward / double(kDraws), fraction, 0.02);
    EXPECT_NEAR(away / double(kDraws), fraction, 0.02);
  }
}

// The gate is a list, so it takes the other's value with the share as probability. The cutoff can
// land anywhere between 30 and 90, both ends included.
TEST(Variation, CrossTakesTheOthersValueWithTheShareNumericAnywhereBetween) {
  constexpr int kDraws = 10000;
  std::mt19937 engine(17);
  const std::uint8_t cutoff = ByteOf("chkCutoff"), gate = ByteOf("chkVCAGate");
  SoundPartRecord mine = SomeSound(), other = SomeSound();
  mine[cutoff] = 90;
  other[cutoff] = 30;
  mine[gate] = 0;
  other[gate] = 1;
  // The other's level differs but is not ticked, so every crossed record must keep mine.
  other[ByteOf("chkLevel")] = 0;  // not ticked
  for (const double share : {0.0, 0.5, 1.0}) {
    int gateTaken = 0, cutoffMoved = 0;
    std::set<int> cutoffs;
    for (int i = 0; i < kDraws; ++i) {
      SoundPartRecord record = mine;
      Cross(record, other, Only({"chkCutoff", "chkVCAGate"}), share, engine);
      ASSERT_GE(record[cutoff], 30);
      ASSERT_LE(record[cutoff], 90);
      ASSERT_EQ(record[ByteOf("chkLevel")], mine[ByteOf("chkLevel")]);
      cutoffs.insert(record[cutoff]);
      if (record[gate] == 1) ++gateTaken;
      if (record[cutoff] != 90) ++cutoffMoved;
    }
    EXPECT_NEAR(gateTaken / double(kDraws), share, 0.02);
    // A crossed cutoff lands on one of 61 values, one of which is where it was.
    EXPECT_NEAR(cutoffMoved / double(kDraws), share * 60 / 61, 0.02);
    // At share 0 nothing is crossed, so the cutoffs stay at 90 and the reach checks are skipped.
    if (share > 0) {
      EXPECT_EQ(*cutoffs.begin(), 30) << "reaches the other's value";
      EXPECT_GT(cutoffs.size(), 55u) << "and everything between";
    }
  }
}

// Numeric bytes follow a + (b − a)·t: 10 + 100·0.25 = 35 and 10 + 100·0.49 = 59. List bytes come
// from a below t = 0.5 and from b from 0.5 up.
TEST(Variation, BlendInterpolatesNumbersAndSwitchesListsAtTheMiddle) {
  SoundPartRecord a{}, b{};
  for (std::uint8_t i = 0; i < a.size(); ++i) {
    a[i] = 10;
    b[i] = 110;
  }
  a[3] = 0, b[3] = 9;    // wave
  a[21] = 0, b[21] = 4;  // LFO wave
  a[18] = 0, b[18] = 1;  // VCA gate
  a[10] = 0, b[10] = 2;  // filter type
  struct Case {
    double t;
    int numeric;  // every slider byte
    bool listsFromB;
  };
  // At exactly t = 0.5 the lists already come from b.
  const Case cases[] = {{0.0, 10, false}, {0.25, 35, false}, {0.49, 59, false}, {0.5, 60, true}, {1.0, 110, true}};
  for (const Case& c : cases) {
    const SoundPartRecord blend = Blend(a, b, c.t);
    for (std::uint8_t at = 0; at < blend.size(); ++at) {
      const SoundPartRecord& side = c.listsFromB ? b : a;
      const int expected = IsNumericByte(at) ? c.numeric : side[at];
      EXPECT_EQ(blend[at], expected) << "byte " << int(at) << " at " << c.t;
    }
  }
  EXPECT_EQ(Blend(a, b, 0.0), a);
  EXPECT_EQ(Blend(a, b, 1.0), b);
}

// Corner c sits at x = c & 1 and y = c >> 1, so the numeric bytes blend to 100·x + 20·y. At (0.8,
// 0.1) that gives 82, and at (0.25, 0.75) it gives 40. The list bytes hold the corner index, which
// shows which corner they were taken from.
TEST(Variation, Blend4IsBilinearWithListsFromTheNearestCorner) {
  std::array<SoundPartRecord, 4> corners{};
  const int numeric[4] = {0, 100, 20, 120};
  for (std::size_t c = 0; c < 4; ++c) {
    corners[c].fill(static_cast<std::uint8_t>(numeric[c]));
    for (const std::uint8_t at : {3, 10, 18, 21}) corners[c][at] = static_cast<std::uint8_t>(c);
  }
  struct Case {
    double x, y;
    int numeric;
    std::size_t nearest;
  };
  // The point (0.5, 0.5) takes its lists from corner 3, so a tie is settled toward the higher
  // corner on both axes.
  const Case cases[] = {{0, 0, 0, 0},           {1, 0, 100, 1},         {0, 1, 20, 2},       {1, 1, 120, 3},
                        {0.5, 0.5, 60, 3},      {0.25, 0.75, 40, 2},    {0.8, 0.1, 82, 1},   {0.1, 0.2, 14, 0}};
  for (const Case& c : cases) {
    const SoundPartRecord blend = Blend4(corners, c.x, c.y);
    for (std::uint8_t at = 0; at < blend.size(); ++at) {
      const int expected = IsNumericByte(at) ? c.numeric : corners[c.nearest][at];
      EXPECT_EQ(blend[at], expected) << "byte " << int(at) << " at " << c.x << ", " << c.y;
    }
  }
  // Each corner blends to exactly its own record.
  for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(Blend4(corners, c & 1, c >> 1), corners[c]);
}

TEST(Variation, TheTableKnowsListsAndRanges) {
  struct Case {
    const char* control;
    int min, max;
    bool list;
  };
  const Case cases[] = {{"chkWave", 0, kWaves - 1, true}, {"chkLFOWave", 0, 4, true},  {"chkVCAGate", 0, 1, true},
                        {"chkFilterDrive", 27, 127, false}, {"chkLFORate", 0, 120, false}, {"chkCutoff", 0, 127, false}};
  for (const Case& c : cases) {
    // ParameterOfBox derives the wave box's top from the wave count passed in. With kWaves that is
    // 9.
    const VariedParameter p = ParameterOfBox(Box(c.control), kWaves);
    EXPECT_EQ(p.min, c.min) << c.control;
    EXPECT_EQ(p.max, c.max) << c.control;
    EXPECT_EQ(p.list, c.list) << c.control;
  }
  // The filter type is handled as a list byte, never as a numeric one.
  EXPECT_TRUE(IsListByte(kFilterType.recordByte));
  EXPECT_FALSE(IsNumericByte(kFilterType.recordByte));
  EXPECT_EQ(ParameterOfBox(Box("chkWave"), 0).max, 0) << "an empty wave field";
  EXPECT_EQ(ParameterOfBox(Box("chkWave"), 500).max, 127) << "never above a data byte";
}

TEST(Variation, AVariationTakesWellUnderFiftyMicroseconds) {
  constexpr int kRuns = 2000;
  std::mt19937 engine(19);
  SoundPartRecord record = SomeSound();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    Vary(record, All(), 0.9, engine, kWaves);
    Nudge(record, SomeSound(), All(), 0.25, i % 2 == 0, engine, kWaves);
    Cross(record, SomeSound(), All(), 0.5, engine);
  }
  // The elapsed time is averaged over all 6000 calls, which mix Vary, Nudge and Cross.
  const auto each = (std::chrono::steady_clock::now() - start) / (3 * kRuns);
  EXPECT_LT(each, std::chrono::microseconds(50));
}

}  // namespace
}  // namespace dazur::explore
