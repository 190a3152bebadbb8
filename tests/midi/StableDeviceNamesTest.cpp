/*
 * Checks that StableDeviceNames turns raw port names into names that survive replugging and never
 * collide. With the flag true, a trailing numeric client:port address is dropped. With it false,
 * the name is kept whole. A name already taken gets the next free " #n" suffix, and the tests
 * check this case by case.
 */
#include "midi/StableDeviceNames.h"

#include <gtest/gtest.h>

#include <set>

namespace dazur::midi {
namespace {

// The trailing address such as "20:0" or "24:0" changes between plug-ins, so once it is stripped
// both boxes read the same and the second gets " #2". "12:x" has a non-numeric port and is left
// untouched.
TEST(StableDeviceNames, DropsAlsaAddressesAndNumbersRepeatedNames) {
  const std::vector<std::string> raw = {
      "Midi Through:Midi Through Port-0 14:0",
      "USB Groovebox:USB Groovebox MIDI 1 20:0",
      "USB Groovebox:USB Groovebox MIDI 1 24:0",  // a second box of the same kind
      "Odd name 12:x",                             // not an address
  };
  const std::vector<std::string> expected = {
      "Midi Through:Midi Through Port-0",
      "USB Groovebox:USB Groovebox MIDI 1",
      "USB Groovebox:USB Groovebox MIDI 1 #2",
      "Odd name 12:x",
  };
  EXPECT_EQ(StableDeviceNames(raw, true), expected);
  // The same box at two different addresses must map to one name.
  EXPECT_EQ(StableDeviceNames({"Box:Box MIDI 1 20:0"}, true), StableDeviceNames({"Box:Box MIDI 1 28:0"}, true))
      << "a replugged device must keep its name";
}

TEST(StableDeviceNames, JackNamesAreKeptWhole) {
  // With false the text after the colon is never read as an address, so "Synth 2:1" stays whole
  // and only the repeat gets a suffix.
  const std::vector<std::string> raw = {"Synth 2:1", "system:midi_playback_1", "system:midi_playback_1"};
  const std::vector<std::string> expected = {"Synth 2:1", "system:midi_playback_1", "system:midi_playback_1 #2"};
  EXPECT_EQ(StableDeviceNames(raw, false), expected);
}

TEST(StableDeviceNames, EveryNameStaysDistinct) {
  struct Case {
    const char* what;
    std::vector<std::string> raw;
    std::vector<std::string> expected;
  };
  // In the first case the raw "USB MIDI #2" already holds that name, so the second plain "USB
  // MIDI" skips to #3. In the third case a repeat of a suffixed name gets another suffix on top.
  const Case cases[] = {
      {"a device named like a numbered repeat keeps its name",
       {"USB MIDI", "USB MIDI", "USB MIDI #2"}, {"USB MIDI", "USB MIDI #3", "USB MIDI #2"}},
      {"the same when it comes first",
       {"USB MIDI #2", "USB MIDI", "USB MIDI"}, {"USB MIDI #2", "USB MIDI", "USB MIDI #3"}},
      {"two devices named like a repeat are numbered too",
       {"USB MIDI #2", "USB MIDI #2", "USB MIDI", "USB MIDI"},
       {"USB MIDI #2", "USB MIDI #2 #2", "USB MIDI", "USB MIDI #3"}},
      {"three of a kind", {"Box", "Box", "Box"}, {"Box", "Box #2", "Box #3"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names = StableDeviceNames(c.raw, false);
    EXPECT_EQ(names, c.expected) << c.what;
    // A set of the results is as large as the vector only when no two names are equal.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << c.what;
  }
}

}  // namespace
}  // namespace dazur::midi
