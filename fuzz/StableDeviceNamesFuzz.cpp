// Any list of device names from the MIDI system: the stable names are as many, and distinct, so
// a name in the settings file picks exactly one device.
#include <set>

#include "FuzzInput.h"
#include "midi/StableDeviceNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dazur::fuzz::FuzzInput in(data, size);
  const bool alsa = in.Byte() % 2 == 1;
  std::vector<std::string> raw;
  while (!in.Empty() && raw.size() < 64) raw.push_back(in.TextUntil('\n'));
  const std::vector<std::string> names = dazur::midi::StableDeviceNames(raw, alsa);
  if (names.size() != raw.size()) dazur::fuzz::Fail("names lost or added");
  if (std::set<std::string>(names.begin(), names.end()).size() != names.size()) {
    dazur::fuzz::Fail("two devices share a stable name");
  }
  // The same list gives the same names: a settings file stays valid from run to run.
  if (dazur::midi::StableDeviceNames(raw, alsa) != names) dazur::fuzz::Fail("names differ between runs");
  return 0;
}
