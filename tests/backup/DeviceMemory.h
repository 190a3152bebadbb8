#pragma once
// What a backup of a simulated device must hold: its memory in the backup's terms.
#include "backup/SyxFile.h"
#include "device/SimulatedDevice.h"

namespace dazur::test {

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
// nothing in a comparison can pass by matching the factory sound.
inline void Scramble(device::SimulatedDevice& device, unsigned seed) {
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>((seed >> 16) & 0x7F);
  };
  for (auto& v : device.system) v = next();
  for (auto& v : device.effects) v = next();
  for (auto& part : device.parts) {
    for (auto& v : part) v = next();
  }
  for (auto& set : device.percSets) {
    for (auto& slot : set) {
      for (auto& v : slot) v = static_cast<std::uint8_t>(next() * 2 + (next() & 1));  // whole bytes, 0 .. 255
    }
  }
}

}  // namespace dazur::test
