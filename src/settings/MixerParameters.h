/*
 * The mixer window's slider table as constant data. Four helpers build the SoundSlider for volume,
 * FX1 send, FX2 send and panning, so each of the twenty rows differs from its kind only in its
 * names and part. A second table gives each part's group box, indexed by part - 1, and
 * FindMixerSlider searches the rows by control name. All of it is fixed at compile time and lives
 * for the whole run.
 */
#pragma once
// The mixer's twenty sliders, one row each: the part, and the same wire number, record byte,
// direction and label rule as the main window's mix group (a SoundSlider row). Nothing here
// knows about widgets.
#include <array>
#include <cstdint>
#include <string_view>

#include "app/DeviceState.h"
#include "app/Tr.h"
#include "editor/SoundParameters.h"

namespace dazur {

// One mixer row. Every row with the same part belongs to that part's group box in kMixerGroups.
struct MixerSlider {
  std::uint8_t part;  // 1 Kick .. 5 Bass
  SoundSlider slider;
};

namespace mixer_detail {
// Each helper fixes caption, wire number, record byte and range 0 .. 127. In all four the record
// byte is the wire plus one: volume 0x07 and 8, FX1 0x05 and 6, FX2 0x06 and 7, panning 0x04 and
// 5.
constexpr SoundSlider Vol(std::string_view control, std::string_view handler, std::string_view label) {
  return {control, handler, label, DAZUR_TR_NOOP("dazur", "VOL"), 0x07, 8, 0, 127, true, LabelRule::Decimal};
}
constexpr SoundSlider Fx1(std::string_view control, std::string_view handler, std::string_view label) {
  return {control, handler, label, DAZUR_TR_NOOP("dazur", "FX1"), 0x05, 6, 0, 127, true, LabelRule::Decimal};
}
constexpr SoundSlider Fx2(std::string_view control, std::string_view handler, std::string_view label) {
  return {control, handler, label, DAZUR_TR_NOOP("dazur", "FX2"), 0x06, 7, 0, 127, true, LabelRule::Decimal};
}
// Unlike the three level helpers, panning shows its value by LabelRule::Panning instead of as a
// decimal, and the flag after the range is false.
constexpr SoundSlider Pan(std::string_view control, std::string_view handler, std::string_view label) {
  return {control, handler, label, DAZUR_TR_NOOP("dazur", "Panning"), 0x04, 5, 0, 127, false, LabelRule::Panning};
}
}  // namespace mixer_detail

// Part by part, in the order the window shows and refreshes them.
inline constexpr std::array<MixerSlider, 20> kMixerSliders{{
    {kKick, mixer_detail::Vol("slbVolKick", "slbVolKickChange", "lblVolKickWert")},
    {kKick, mixer_detail::Fx1("slbFx1Kick", "slbFx1KickChange", "lblFx1KickWert")},
    {kKick, mixer_detail::Fx2("slbFx2Kick", "slbFx2KickChange", "lblFx2KickWert")},
    {kKick, mixer_detail::Pan("slbPanKick", "slbPanKickChange", "lblPanKickWert")},
    {kSnare, mixer_detail::Vol("slbVolSnare", "slbVolSnareChange", "lblVolSnareWert")},
    {kSnare, mixer_detail::Fx1("slbFx1Snare", "slbFx1SnareChange", "lblFx1SnareWert")},
    {kSnare, mixer_detail::Fx2("slbFx2Snare", "slbFx2SnareChange", "lblFx2SnareWert")},
    {kSnare, mixer_detail::Pan("slbPanSnare", "slbPanSnareChange", "lblPanSnareWert")},
    {kHihat, mixer_detail::Vol("slbVolHihat", "slbVolHihatChange", "lblVolHihatWert")},
    {kHihat, mixer_detail::Fx1("slbFx1Hihat", "slbFx1HihatChange", "lblFx1HihatWert")},
    {kHihat, mixer_detail::Fx2("slbFx2Hihat", "slbFx2HihatChange", "lblFx2HihatWert")},
    {kHihat, mixer_detail::Pan("slbPanHihat", "slbPanHihatChange", "lblPanHihatWert")},
    {kPercussion, mixer_detail::Vol("slbVolPerc", "slbVolPercChange", "lblVolPercWert")},
    {kPercussion, mixer_detail::Fx1("slbFx1Perc", "slbFx1PercChange", "lblFx1PercWert")},
    {kPercussion, mixer_detail::Fx2("slbFx2Perc", "slbFx2PercChange", "lblFx2PercWert")},
    {kPercussion, mixer_detail::Pan("slbPanPerc", "slbPanPercChange", "lblPanPercWert")},
    {kBass, mixer_detail::Vol("slbVolBass", "slbVolBassChange", "lblVolBassWert")},
    {kBass, mixer_detail::Fx1("slbFx1Bass", "slbFx1BassChange", "lblFx1BassWert")},
    {kBass, mixer_detail::Fx2("slbFx2Bass", "slbFx2BassChange", "lblFx2BassWert")},
    {kBass, mixer_detail::Pan("slbPanBass", "slbPanBassChange", "lblPanBassWert")},
}};

// The group box of each part: its name and its spaced-out caption, index part - 1.
struct MixerGroup {
  // The object name of the group box.
  std::string_view control;
  // Shown as the box title and translated like the other captions.
  std::string_view caption;
  std::string_view partName;  // as in the slider names
};
// Rows follow the part order, so kBass (5) finds index 4, "grbBass".
inline constexpr std::array<MixerGroup, 5> kMixerGroups{{
    {"grbKick", DAZUR_TR_NOOP("dazur", "K I C K"), DAZUR_TR_NOOP("dazur", "Kick")},
    {"grbSnare", DAZUR_TR_NOOP("dazur", "S N A R E"), DAZUR_TR_NOOP("dazur", "Snare")},
    {"grbHihat", DAZUR_TR_NOOP("dazur", "H I H A T"), DAZUR_TR_NOOP("dazur", "Hihat")},
    {"grbPerc", DAZUR_TR_NOOP("dazur", "P E R C"), DAZUR_TR_NOOP("dazur", "Perc")},
    {"grbBass", DAZUR_TR_NOOP("dazur", "B A S S"), DAZUR_TR_NOOP("dazur", "Bass")},
}};

// Walks the twenty rows in table order and returns a pointer into the constant table, which stays
// valid for the whole run.
const MixerSlider* FindMixerSlider(std::string_view control);

}  // namespace dazur
