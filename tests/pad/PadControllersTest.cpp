// What the Free Pad sends, without its window.
#include "pad/PadControllers.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/DeviceState.h"

namespace dazur {
namespace {

TEST(PadControllers, FirstTwoEntriesAreControllers16And17AndTheRestZero) {
  const std::pair<int, int> cases[] = {{0, 16}, {1, 17}, {2, 0}, {3, 0}, {-1, 0}, {255, 0}, {256, 16}};
  for (const auto& [index, controller] : cases) EXPECT_EQ(pad::getController(index), controller) << index;
  EXPECT_EQ(pad::PadStatusFor(kKick), 0xB0);
  EXPECT_EQ(pad::PadStatusFor(kBass), 0xB4);
}

// An entry that names a controller number plays it; one without keeps the rule by position; a
// number a pad must not sweep (Bank Select, the channel mode messages) plays nothing.
TEST(PadControllers, AnEntryThatNamesAControllerPlaysIt) {
  struct Case {
    const char* entry;
    int index;
    int controller;
  };
  const Case cases[] = {
      {"Controller 16", 0, 16}, {"Controller 18", 2, 18}, {"Controller 19", 3, 19},  {"74 Cutoff", 7, 74},
      {"CC 1 (Mod)", 0, 1},     {"Controller 119", 5, 119}, {"Controller 0", 0, 0},  {"Controller 123", 2, 0},
      {"Controller 99999", 0, 0}, {"Mod Wheel", 0, 16},     {"FX2 Send", 1, 17},     {"Pitch", 2, 0},
      {"CC74", 0, 16},          {"", 1, 17},                {"Controller 18", -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(pad::ControllerOfEntry(c.entry, c.index), c.controller) << c.entry;
}

}  // namespace
}  // namespace dazur
