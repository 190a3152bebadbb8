/*
 * Decides which of a part's random boxes are offered and passes the drawing to explore::Vary with
 * the one lasting engine.
 */
#include "editor/RandomSound.h"

#include <algorithm>

#include "explore/Variation.h"

namespace dazur {
namespace {

struct PartOffers {
  bool tune, glide, sustainRelease;
};
constexpr PartOffers kOffers[kPartCount] = {
    {true, false, true},    // Kick
    {true, false, true},    // Snare
    {true, false, true},    // Hihat
    {false, false, false},  // Percussion
    {true, true, true},     // Bass
};

BoxSetting SettingFor(bool offered) { return offered ? BoxSetting::Enable : BoxSetting::UntickAndDisable; }

}  // namespace

RandomAvailability RandomAvailabilityFor(int part, const std::string& capabilityFlags) {
  // kOffers is indexed part - 1, with Kick first.
  const PartOffers& offers = kOffers[part - 1];
  // Only a first flag of '1' keeps Sustain and Release as they are; an empty or '0' flag follows
  // the part, so Percussion then unticks all three boxes.
  const bool extendedRom = !capabilityFlags.empty() && capabilityFlags[0] == '1';
  return {SettingFor(offers.tune), SettingFor(offers.glide),
          extendedRom ? BoxSetting::Keep : SettingFor(offers.sustainRelease)};
}

bool RandomSoundGenerator::Vary(SoundPartRecord& record, const RandomTicks& ticks, int waveCount, double amount) {
  return explore::Vary(record, ticks, amount, engine_, waveCount);
}

}  // namespace dazur
