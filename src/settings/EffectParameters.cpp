/*
 * Lookups over the effect tables: a slider by its control name, a panel's caption, the value range
 * of a parameter wire and whether a slider is used with the chosen type. A compile-time check
 * keeps each row's block byte in step with its wire number.
 */
#include "settings/EffectParameters.h"

#include <algorithm>

namespace dazur {
namespace {

// Run only by the static_assert below, so a row whose blockByte stops equalling wire - 0x09 fails
// the build; e.g. slbFx2Level, wire 0x0E, must be byte 5.
constexpr bool BlockBytesMatchWires() {
  for (const EffectSlider& s : kEffectSliders) {
    if (s.blockByte != s.wire - kFirstEffectWire) return false;
  }
  return kFx1Types.blockByte == kFx1Types.wire - kFirstEffectWire &&
         kFx2Types.blockByte == kFx2Types.wire - kFirstEffectWire;
}
static_assert(BlockBytesMatchWires(), "byte k of the effect block is parameter 0x09 + k");

bool Lists(const std::array<std::string_view, 2>& controls, std::string_view control) {
  return std::find(controls.begin(), controls.end(), control) != controls.end();
}

}  // namespace

const EffectSlider* FindEffectSlider(std::string_view control) {
  for (const EffectSlider& slider : kEffectSliders) {
    if (slider.control == control) return &slider;
  }
  return nullptr;
}

std::string_view PanelCaption(EffectPanel panel) {
  switch (panel) {
    case EffectPanel::Fx1: return DAZUR_TR_NOOP("dazur", "FX1");
    case EffectPanel::Fx2: return DAZUR_TR_NOOP("dazur", "FX2");
    case EffectPanel::Eq1: return DAZUR_TR_NOOP("dazur", "EQ1");
    case EffectPanel::Eq2: return DAZUR_TR_NOOP("dazur", "EQ2");
  }
  return "";
}

ValueRange EffectValueRange(std::uint8_t wire) {
  for (const EffectTypeList* list : {&kFx1Types, &kFx2Types}) {
    // A type list's wire (0x09 or 0x0D) ranges over its entries, 0 .. 7 for eight names; every
    // other wire gets the slider range 0 .. 127.
    if (list->wire == wire) return {0, static_cast<int>(list->names.size()) - 1};
  }
  return kEffectSliderRange;
}

bool EffectSliderEnabled(const EffectTypeList& list, int index, std::string_view control) {
  // Index -1 is below firstDelayType, so it counts as no delay; FX2 at index 6 (Short Delay) turns
  // Rate and Depth off.
  const bool delay = index >= list.firstDelayType;
  if (Lists(list.delayOnly, control)) return delay;
  if (Lists(list.notForDelays, control)) return !delay;
  return true;
}

}  // namespace dazur
