/*
 * Copies every value present in a DeviceBackup into TDeviceState and skips empty entries, so
 * values the backup lacks keep their old ones. Both TakeFetched and TakeSent use one routine,
 * which differs only in how a sound enters its part record, and it reports which areas changed.
 */
#include "backup/BackupState.h"

#include <algorithm>

namespace dazur::backup {
namespace {

enum class SoundRule { Dump, Sent };

TakenParts Take(const DeviceBackup& backup, TDeviceState& state, std::uint8_t percSet, SoundRule rule) {
  TakenParts taken;
  // Each value is copied on its own, so a partly filled block changes only those entries.
  for (std::size_t k = 0; k < backup.system.size(); ++k) {
    if (!backup.system[k]) continue;
    state.SystemBlock[k] = *backup.system[k];
    taken.system = true;
  }
  for (std::size_t k = 0; k < backup.effects.size(); ++k) {
    if (!backup.effects[k]) continue;
    state.EffectBlock[k] = *backup.effects[k];
    taken.effects = true;
  }
  for (int part = kKick; part <= kBass; ++part) {
    const auto& sound = backup.sounds[static_cast<std::size_t>(part - 1)];
    if (!sound) continue;
    SoundPartRecord& record = state.PartRecord(part);
    if (rule == SoundRule::Dump) {
      TakeSoundDump(record, *sound);
    } else {
      // The part number goes into record[0], and the sound's parameters follow from record[1].
      record[0] = static_cast<std::uint8_t>(part);
      std::copy(sound->begin(), sound->end(), record.begin() + 1);
    }
    taken.sounds[static_cast<std::size_t>(part - 1)] = true;
  }
  // A set number of kPercSets or above takes no perc set.
  if (percSet < kPercSets) {
    const auto& entries = backup.percSets[percSet];
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
      if (!entries[slot]) continue;
      state.PercSetTable[slot] = *entries[slot];
      taken.percSet = true;
    }
  }
  return taken;
}

}  // namespace

bool TakenParts::Any() const {
  return system || effects || percSet || std::find(sounds.begin(), sounds.end(), true) != sounds.end();
}

TakenParts TakeFetched(const DeviceBackup& backup, TDeviceState& state, std::uint8_t percSet) {
  return Take(backup, state, percSet, SoundRule::Dump);
}

TakenParts TakeSent(const DeviceBackup& backup, TDeviceState& state, std::uint8_t percSet) {
  return Take(backup, state, percSet, SoundRule::Sent);
}

}  // namespace dazur::backup
