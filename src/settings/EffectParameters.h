#pragma once
// The effects and equaliser parameters: the twelve sliders as one table, the type names of the
// two effect processors and which sliders each type uses. Byte k of the effect block travels as
// parameter 0x09 + k of section 01, part 00. Nothing here knows about widgets.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Tr.h"
#include "editor/SoundParameters.h"

namespace dazur {

inline constexpr std::uint8_t kFirstEffectWire = 0x09;
inline constexpr std::size_t kEffectTypeCount = 8;

enum class EffectPanel { Fx1, Fx2, Eq1, Eq2 };

// Every effect slider's range.
inline constexpr ValueRange kEffectSliderRange{0, 127};

struct EffectSlider {
  std::string_view control;  // slbFx1Level
  std::string_view handler;  // slbFx1LevelChange
  std::string_view label;    // lblFx1LevelWert
  std::string_view caption;  // "Level"
  std::uint8_t wire;         // 0x0A
  std::uint8_t blockByte;    // 1: always wire - 0x09
  EffectPanel panel;
};

// In the order the window shows them, panel by panel.
inline constexpr std::array<EffectSlider, 12> kEffectSliders{{
    {"slbFx1Level", "slbFx1LevelChange", "lblFx1LevelWert", DAZUR_TR_NOOP("dazur", "Level"), 0x0A, 1, EffectPanel::Fx1},
    {"slbFx1Time", "slbFx1TimeChange", "lblFx1TimeWert", DAZUR_TR_NOOP("dazur", "Time"), 0x0B, 2, EffectPanel::Fx1},
    {"slbFx1Feed", "slbFx1FeedChange", "lblFx1FeedWert", DAZUR_TR_NOOP("dazur", "Feedback"), 0x0C, 3, EffectPanel::Fx1},
    {"slbFx2Level", "slbFx2LevelChange", "lblFx2LevelWert", DAZUR_TR_NOOP("dazur", "Level"), 0x0E, 5, EffectPanel::Fx2},
    {"slbFx2Feed", "slbFx2FeedChange", "lblFx2FeedWert", DAZUR_TR_NOOP("dazur", "Feedback"), 0x0F, 6, EffectPanel::Fx2},
    {"slbFx2Time", "slbFx2TimeChange", "lblFx2TimeWert", DAZUR_TR_NOOP("dazur", "Time / Delay"),
     0x10, 7, EffectPanel::Fx2},
    {"slbFx2Rate", "slbFx2RateChange", "lblFx2RateWert", DAZUR_TR_NOOP("dazur", "Rate"), 0x11, 8, EffectPanel::Fx2},
    {"slbFx2Depth", "slbFx2DepthChange", "lblFx2DepthWert", DAZUR_TR_NOOP("dazur", "Depth"), 0x12, 9, EffectPanel::Fx2},
    {"slbEq1Gain", "slbEq1GainChange", "lblEq1GainWert", DAZUR_TR_NOOP("dazur", "Gain"), 0x13, 10, EffectPanel::Eq1},
    {"slbEq1Freq", "slbEq1FreqChange", "lblEq1FreqWert", DAZUR_TR_NOOP("dazur", "Freq"), 0x14, 11, EffectPanel::Eq1},
    {"slbEq2Gain", "slbEq2GainChange", "lblEq2GainWert", DAZUR_TR_NOOP("dazur", "Gain"), 0x15, 12, EffectPanel::Eq2},
    {"slbEq2Freq", "slbEq2FreqChange", "lblEq2FreqWert", DAZUR_TR_NOOP("dazur", "Freq"), 0x16, 13, EffectPanel::Eq2},
}};

const EffectSlider* FindEffectSlider(std::string_view control);
// "FX1", "FX2", "EQ1", "EQ2".
std::string_view PanelCaption(EffectPanel panel);

// The two type lists: the type number is the entry's index.
struct EffectTypeList {
  std::string_view control;  // cmbFx1
  std::string_view handler;  // cmbFx1Change
  EffectPanel panel;
  std::uint8_t wire;
  std::uint8_t blockByte;
  std::array<std::string_view, kEffectTypeCount> names;
  // From this type on (the delays) the list's rule applies.
  int firstDelayType;
  // FX1: Feedback only for the delays; FX2: Rate and Depth only for the others.
  std::array<std::string_view, 2> delayOnly;
  std::array<std::string_view, 2> notForDelays;
};

inline constexpr EffectTypeList kFx1Types{
    "cmbFx1", "cmbFx1Change", EffectPanel::Fx1, 0x09, 0,
    {DAZUR_TR_NOOP("dazur", "Room 1"), DAZUR_TR_NOOP("dazur", "Room 2"), DAZUR_TR_NOOP("dazur", "Room 3"),
     DAZUR_TR_NOOP("dazur", "Hall 1"), DAZUR_TR_NOOP("dazur", "Hall 2"), DAZUR_TR_NOOP("dazur", "Plate"),
     DAZUR_TR_NOOP("dazur", "Delay"), DAZUR_TR_NOOP("dazur", "Pan-Delay")},
    6, {"slbFx1Feed"}, {}};
inline constexpr EffectTypeList kFx2Types{
    "cmbFx2", "cmbFx2Change", EffectPanel::Fx2, 0x0D, 4,
    {DAZUR_TR_NOOP("dazur", "Chorus 1"), DAZUR_TR_NOOP("dazur", "Chorus 2"), DAZUR_TR_NOOP("dazur", "Chorus 3"),
     DAZUR_TR_NOOP("dazur", "Chorus 4"), DAZUR_TR_NOOP("dazur", "Feedb.Chrous"), DAZUR_TR_NOOP("dazur", "Flanger"),
     DAZUR_TR_NOOP("dazur", "Short Delay"), DAZUR_TR_NOOP("dazur", "Feddb. Delay")},
    6, {}, {"slbFx2Rate", "slbFx2Depth"}};

// Whether a slider of the list's panel is in use with the selected entry; index -1 when the
// list shows no entry, which counts as no delay.
bool EffectSliderEnabled(const EffectTypeList& list, int index, std::string_view control);

// The values effect parameter wire (0x09 .. 0x16) can hold: a type list's entries, a slider's range.
ValueRange EffectValueRange(std::uint8_t wire);

// Payload of one effect parameter: 01, 00, wire number, value.
inline std::array<std::uint8_t, 4> EffectEditPayload(std::uint8_t wire, std::uint8_t value) {
  return {0x01, 0x00, wire, value};
}

}  // namespace dazur
