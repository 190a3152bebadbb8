#pragma once
// Taking a backup's values into the editor's mirror of the device. Only what the backup holds is
// taken; everything else keeps its value.
#include <array>
#include <cstdint>

#include "app/DeviceState.h"
#include "backup/SyxFile.h"

namespace dazur::backup {

// Which parts of the state changed, so that only their windows are told.
struct TakenParts {
  bool system = false;
  bool effects = false;
  std::array<bool, kPartCount> sounds{};  // index part - 1
  bool percSet = false;                   // PercSetTable, for the set asked for
  bool Any() const;
};

// A backup fetched from the device: each sound as a sound dump is taken (TakeSoundDump), the
// system and effects values one by one, and the entries of set percSet into PercSetTable.
TakenParts TakeFetched(const DeviceBackup& backup, TDeviceState& state, std::uint8_t percSet);
// What a restore sent: the same, but a sound's record takes all its parameters 00 .. 1D (what
// the block write carried) and its part number, as a loaded sound file does.
TakenParts TakeSent(const DeviceBackup& backup, TDeviceState& state, std::uint8_t percSet);

}  // namespace dazur::backup
