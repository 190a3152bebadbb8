/*
 * Checks that Reset returns every part record to zeros except the pan byte at 64, with Kick
 * current, the placeholder names and ROM version, no reply awaited and an empty sound work copy.
 */
#include "app/DeviceState.h"

#include <gtest/gtest.h>

namespace dazur {
namespace {

TEST(TDeviceState, StartsWithCentredPanAndNothingElse) {
  TDeviceState state;
  // The edits made first show that Reset clears earlier changes.
  state.PartRecord(3)[12] = 99;
  state.CurrentPart = kBass;
  state.Reset();
  for (int part = kKick; part <= kBass; ++part) {
    for (std::size_t byte = 0; byte < state.PartRecord(part).size(); ++byte) {
      EXPECT_EQ(state.PartRecord(part)[byte], byte == kPanByte ? 64 : 0) << "part " << part << " byte " << byte;
    }
  }
  EXPECT_EQ(state.CurrentPart, kKick);
  EXPECT_EQ(state.CapabilityFlags, "00");
  EXPECT_EQ(state.RomVersion, "?.???");
  EXPECT_EQ(state.MidiInName, "None");
  EXPECT_EQ(state.MidiOutName, "None");
  EXPECT_EQ(state.ExpectedReply, kReplyNone);
  EXPECT_EQ(state.SoundWorkCopy, SoundPartRecord{});
}

}  // namespace
}  // namespace dazur
