/*
 * Makes part records: new ones with the pan centred, and updates from a sound dump, each parameter
 * shifted one byte up.
 */
#include "app/DeviceState.h"

namespace dazur {

SoundPartRecord InitialSoundPartRecord() {
  SoundPartRecord record{};
  record[kPanByte] = 64;
  return record;
}

void TakeSoundDump(SoundPartRecord& record, const SoundDumpParameters& dump) {
  record[1] = 1;
  // Parameter p lands at byte p + 1, so dump[0x02] fills record[3] and dump[0x19] fills
  // record[26].
  for (std::size_t p = 0x02; p <= 0x19; ++p) record[p + 1] = dump[p];
  record[0x1B + 1] = dump[0x1B];
  record[0x1D + 1] = dump[0x1D];
}

}  // namespace dazur
