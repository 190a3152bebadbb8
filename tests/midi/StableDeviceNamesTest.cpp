#include "midi/StableDeviceNames.h"

#include <gtest/gtest.h>

namespace dazur::midi {
namespace {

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
  EXPECT_EQ(StableDeviceNames({"Box:Box MIDI 1 20:0"}, true), StableDeviceNames({"Box:Box MIDI 1 28:0"}, true))
      << "a replugged device must keep its name";
}

TEST(StableDeviceNames, JackNamesAreKeptWhole) {
  const std::vector<std::string> raw = {"Synth 2:1", "system:midi_playback_1", "system:midi_playback_1"};
  const std::vector<std::string> expected = {"Synth 2:1", "system:midi_playback_1", "system:midi_playback_1 #2"};
  EXPECT_EQ(StableDeviceNames(raw, false), expected);
}

}  // namespace
}  // namespace dazur::midi
