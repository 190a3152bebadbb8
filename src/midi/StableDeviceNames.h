#pragma once
// Device names that survive a replug: the settings keep a port by its name, so the name must not
// carry numbers that the MIDI system hands out anew each time a device appears.
#include <string>
#include <vector>

namespace dazur::midi {

// With alsaAddresses, drops the trailing " client:port" address (" 20:0") that ALSA appends;
// then numbers repeated names " #2", " #3" in list order, so two identical devices can still be
// told apart. Every name in the result is distinct: a number that another device already
// carries in its own name is skipped.
std::vector<std::string> StableDeviceNames(const std::vector<std::string>& raw, bool alsaAddresses);

}  // namespace dazur::midi
