#pragma once
// What a backup of a simulated device must hold: its memory in the backup's terms.
#include "backup/SyxFile.h"
#include "device/SimulatedDevice.h"
#include "editor/SoundParameters.h"
#include "settings/EffectParameters.h"
#include "settings/PercSetParameters.h"
#include "settings/SystemParameters.h"

namespace dazur::test {

// Any number brought into what a parameter can hold, as varied as its range lets it be.
inline std::uint8_t Within(ValueRange range, unsigned value) {
  return static_cast<std::uint8_t>(range.min + static_cast<int>(value % static_cast<unsigned>(range.max - range.min + 1)));
}

inline backup::DeviceBackup BackupOfMemory(const device::SimulatedDevice& device) {
  backup::DeviceBackup expected;
  for (std::size_t k = 0; k < backup::kSystemParameters; ++k) expected.system[k] = device.system[k];
  for (std::size_t k = 0; k < backup::kEffectParameters; ++k) expected.effects[k] = device.effects[0x09 + k];
  for (std::size_t part = 0; part < kPartCount; ++part) {
    SoundDumpParameters sound;
    std::copy_n(device.parts[part].begin(), sound.size(), sound.begin());
    expected.sounds[part] = sound;
  }
  for (std::size_t set = 0; set < backup::kPercSets; ++set) {
    for (std::size_t slot = 0; slot < kPercSlots; ++slot) {
      PercSetEntry entry;
      for (std::size_t p = 0; p < 6; ++p) {
        entry[2 * p] = device.percSets[set][slot][p] >> 4;
        entry[2 * p + 1] = device.percSets[set][slot][p] & 0x0F;
      }
      expected.percSets[set][slot] = entry;
    }
  }
  return expected;
}

// Every value of the device's memory that a backup holds set to something of its own, so that
// nothing in a comparison can pass by matching the factory sound; each within what its parameter
// can hold, as a device's memory is.
inline void Scramble(device::SimulatedDevice& device, unsigned seed) {
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (std::size_t k = 0; k < device.system.size(); ++k) {
    device.system[k] = Within(SystemValueRange(static_cast<std::uint8_t>(k)), next());
  }
  for (std::size_t k = 0; k < device.effects.size(); ++k) {
    device.effects[k] = Within(EffectValueRange(static_cast<std::uint8_t>(k)), next());
  }
  for (std::size_t part = 0; part < device.parts.size(); ++part) {
    for (std::size_t p = 0; p < device.parts[part].size(); ++p) {
      device.parts[part][p] = Within(SoundValueRange(static_cast<int>(part + 1), static_cast<std::uint8_t>(p)), next());
    }
  }
  for (auto& set : device.percSets) {
    for (auto& slot : set) {
      for (std::size_t p = 0; p < slot.size(); ++p) slot[p] = Within(PercSetValueRange(static_cast<std::uint8_t>(p)), next());
    }
  }
}

}  // namespace dazur::test
