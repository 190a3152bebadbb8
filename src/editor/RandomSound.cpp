#include "editor/RandomSound.h"

#include <algorithm>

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
  const PartOffers& offers = kOffers[part - 1];
  const bool extendedRom = !capabilityFlags.empty() && capabilityFlags[0] == '1';
  return {SettingFor(offers.tune), SettingFor(offers.glide),
          extendedRom ? BoxSetting::Keep : SettingFor(offers.sustainRelease)};
}

bool RandomSoundGenerator::Vary(SoundPartRecord& record, const RandomTicks& ticks, int waveCount) {
  bool any = false;
  for (std::size_t i = 0; i < kRandomParameters.size(); ++i) {
    if (!ticks[i]) continue;
    const RandomParameter& parameter = kRandomParameters[i];
    // A list longer than 128 names still yields a data byte: nothing above 127 goes on the wire.
    const int max = parameter.waveField ? std::clamp(waveCount - 1, 0, 127) : parameter.max;
    std::uniform_int_distribution<int> draw(parameter.min, max);
    record[parameter.recordByte] = static_cast<std::uint8_t>(draw(engine_));
    any = true;
  }
  return any;
}

}  // namespace dazur
