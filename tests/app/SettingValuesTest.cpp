// The values of dazur.ini beyond the port names: what is taken, and what is refused with a word
// and the default in its place.
#include "app/SettingValues.h"

#include <gtest/gtest.h>

namespace dazur {
namespace {

using namespace std::chrono_literals;

// Each case runs one text through SendPauseSetting. A refused text gives the 20 ms default and a
// non-empty problem; an accepted one gives an empty problem. "None", which is what an absent key
// reads as, yields the default without a word. Only plain decimal digits pass: "007" reads as 7
// ms, while signs, exponents, decimals, units and the empty text are refused, and 10001 is refused
// as one past the range.
TEST(SettingValuesTest, SendPauseIsMillisecondsFromNoneToTenSeconds) {
  struct Case {
    const char* text;
    std::chrono::milliseconds value;
    bool refused;
  };
  const Case cases[] = {
      {"None", 20ms, false},  // not in the file
      {"0", 0ms, false},
      {"20", 20ms, false},
      {"007", 7ms, false},
      {"10000", 10000ms, false},
      {"10001", 20ms, true},
      {"99999999", 20ms, true},
      {"99999999999999999999", 20ms, true},
      {"-5", 20ms, true},
      {"+5", 20ms, true},
      {"abc", 20ms, true},
      {"1e3", 20ms, true},
      {"20ms", 20ms, true},
      {"2.5", 20ms, true},
      {"", 20ms, true},
  };
  // The twenty-digit text, which is beyond what 64 bits hold, must end in a refusal like any other
  // text and not in a wrapped number.
  for (const Case& c : cases) {
    const SettingValue<std::chrono::milliseconds> read = SendPauseSetting(c.text);
    EXPECT_EQ(read.value, c.value) << c.text;
    // The problem text is streamed after the case so that a failure shows which word was given.
    EXPECT_EQ(!read.problem.empty(), c.refused) << c.text << ": " << read.problem;
  }
  EXPECT_EQ(SendPauseSetting("-5").problem,
            "SendPause=-5 in dazur.ini gilt nicht: erwartet sind Millisekunden von 0 bis 10000; es bleibt bei 20 ms");
}

// Four word pairs are taken with case ignored, as "TRUE", "NEIN" and "Ja" show. The empty text,
// "2", "no" and "aus" are refused and leave the default of on.
TEST(SettingValuesTest, AutoSyncIsOneOfFourPairsInAnyCaseElseOn) {
  struct Case {
    const char* text;
    bool value;
    bool refused;
  };
  const Case cases[] = {
      {"None", true, false},  // not in the file
      {"0", false, false},    {"1", true, false},    {"false", false, false}, {"TRUE", true, false},
      {"Off", false, false},  {"on", true, false},   {"NEIN", false, false},  {"Ja", true, false},
      {"", true, true},       {"2", true, true},     {"no", true, true},      {"aus", true, true},
  };
  for (const Case& c : cases) {
    const SettingValue<bool> read = AutoSyncSetting(c.text);
    EXPECT_EQ(read.value, c.value) << c.text;
    EXPECT_EQ(!read.problem.empty(), c.refused) << c.text << ": " << read.problem;
  }
  EXPECT_EQ(AutoSyncSetting("vielleicht").problem,
            "AutoSync=vielleicht in dazur.ini gilt nicht: erwartet ist 0/1, false/true, off/on oder nein/ja; es bleibt bei 1");
}

}  // namespace
}  // namespace dazur
