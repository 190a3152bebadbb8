/*
 * Checks the slider table and the two label formatters without a window. PanningText and
 * SignedOffsetText turn a 0..127 byte into display text. Each kSoundSliders row ties a control
 * name to its wire byte, record byte, handler name and range, and converts between slider
 * position, stored value and label. FindSoundSlider finds a row by control name.
 */
#include "editor/SoundParameters.h"

#include <gtest/gtest.h>

#include <set>

namespace dazur {
namespace {

TEST(PanningText, CoversEveryZone) {
  // Zone edges: 0..3 and 125..127 name outputs. 4..63 count down as 64 minus the value, so 4 gives
  // L60 and 63 gives L1. 64 is CEN, and 65..124 count up as the value minus 64.
  const std::pair<int, const char*> cases[] = {{0, "OUT2"}, {3, "OUT2"}, {4, "L60"},   {63, "L1"},
                                               {64, "CEN"}, {65, "R1"},  {124, "R60"}, {125, "OUT1"},
                                               {126, "OUT3"}, {127, "OUT4"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(PanningText(value), text) << value;
}

TEST(SignedOffsetText, CentresOn64) {
  // The text is the value minus 64, with a plus sign only above zero.
  const std::pair<int, const char*> cases[] = {{0, "-64"}, {63, "-1"}, {64, "0"}, {65, "+1"}, {127, "+63"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(SignedOffsetText(value), text) << value;
}

TEST(SoundSliders, RowsAreConsistent) {
  std::set<int> bytes;
  for (const SoundSlider& s : kSoundSliders) {
    // Each record byte sits one past its wire byte, and no two sliders may write the same record
    // byte.
    EXPECT_EQ(s.recordByte, s.wire + 1) << s.control;
    EXPECT_TRUE(bytes.insert(s.recordByte).second) << s.control << " shares a record byte";
    EXPECT_EQ(s.handler, std::string(s.control) + "Change");
    EXPECT_LE(s.min, s.max);
    EXPECT_GE(s.InitialPosition(), s.min);
    EXPECT_LE(s.InitialPosition(), s.max);
  }
}

struct SliderCase {
  const char* control;
  int position;
  int value;
  const char* label;
};

TEST(SoundSliders, PositionToValueAndLabel) {
  // Vertical sliders invert, with value 127 minus position. FilterDrive keeps value equal to
  // position but labels it from its lower end 27, so 27 reads 0 and 127 reads 100.
  const SliderCase cases[] = {
      {"slbAttack", 0, 127, "127"},     // top end of a vertical slider
      {"slbAttack", 127, 0, "0"},
      {"slbFX1Send", 27, 100, "100"},
      {"slbFilterDrive", 27, 27, "0"},  // left end
      {"slbFilterDrive", 127, 127, "100"},
      {"slbMixPan", 64, 64, "CEN"},
      {"slbTune", 0, 0, "-64"},
      {"slbCutoff", 100, 100, "100"},
      {"slbLFORate", 120, 120, "120"},
  };
  for (const SliderCase& c : cases) {
    const SoundSlider* slider = FindSoundSlider(c.control);
    ASSERT_NE(slider, nullptr) << c.control;
    EXPECT_EQ(slider->ValueFromPosition(c.position), c.value) << c.control << " at " << c.position;
    EXPECT_EQ(slider->LabelText(c.position), c.label) << c.control << " at " << c.position;
  }
}

TEST(SoundSliders, StoredValuesOutsideTheRangeAreShownClamped) {
  // Out-of-range stored values are drawn at the nearest end, and an unknown control name gives
  // null.
  EXPECT_EQ(FindSoundSlider("slbLFORate")->PositionFromValue(125), 120);
  EXPECT_EQ(FindSoundSlider("slbFilterDrive")->PositionFromValue(0), 27);
  EXPECT_EQ(FindSoundSlider("slbAttack")->PositionFromValue(127), 0);
  EXPECT_EQ(FindSoundSlider("slbAttack")->PositionFromValue(0), 127);
  EXPECT_EQ(FindSoundSlider("slbNothing"), nullptr);
}

TEST(SoundSliders, InitialPositions) {
  EXPECT_EQ(FindSoundSlider("slbFilterDrive")->InitialPosition(), 27);
  EXPECT_EQ(FindSoundSlider("slbMixPan")->InitialPosition(), 64);
  EXPECT_EQ(FindSoundSlider("slbDecay")->InitialPosition(), 127);
  EXPECT_EQ(FindSoundSlider("slbLevel")->InitialPosition(), 0);
}

}  // namespace
}  // namespace dazur
