#include "app/DeviceState.h"

namespace dazur {

SoundPartRecord InitialSoundPartRecord() {
  SoundPartRecord record{};
  record[kPanByte] = 64;
  return record;
}

}  // namespace dazur
