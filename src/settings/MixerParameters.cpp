/*
 * Finds the mixer row whose slider has this control name, or null.
 */
#include "settings/MixerParameters.h"

namespace dazur {

const MixerSlider* FindMixerSlider(std::string_view control) {
  for (const MixerSlider& row : kMixerSliders) {
    if (row.slider.control == control) return &row;
  }
  return nullptr;
}

}  // namespace dazur
