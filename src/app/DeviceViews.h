#pragma once
// What the incoming-message handling asks of the windows after it has written the state. The
// windows implement it; tests use a recording fake.
#include <cstdint>
#include <string>

namespace dazur {

class DeviceViews {
 public:
  virtual ~DeviceViews() = default;
  virtual void RefreshSoundPanel() = 0;
  virtual void ShowSystem() = 0;
  virtual void ShowEffects() = 0;
  virtual void ShowPercSetEntry(std::uint8_t slot) = 0;
  virtual void SetLfoGroupEnabled(bool enabled) = 0;
  virtual void LoadWaveList(int part) = 0;
  // Refills the wave field (cmbSound) from the part's wave list and selects its first entry.
  virtual void ShowWaveList(int part) = 0;
  // Status bar panel 2, "RomVers: " followed by the version.
  virtual void ShowRomVersion(const std::string& text) = 0;
};

}  // namespace dazur
