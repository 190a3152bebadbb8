#include "midi/MidiResult.h"

namespace dazur::midi {

std::string StandardResultText(MidiResult code) {
  switch (code) {
    case result::Error: return "Unspecified error.";
    case result::BadDeviceId: return "The device identifier specified is out of range.";
    case result::NotEnabled: return "The driver failed to enable.";
    case result::Allocated: return "The specified device is already in use.";
    case result::InvalidHandle: return "The specified device handle is invalid.";
    case result::NoDriver: return "There is no driver installed on your system.";
    case result::NoMemory: return "There is not enough memory available for this task.";
    case result::InvalidParam: return "An invalid parameter was passed to a system function.";
    case result::Unprepared: return "The header has not been prepared.";
    case result::StillPlaying: return "Cannot close the device while it is still sending data.";
    case result::NotReady: return "The hardware is busy.";
    case result::NoDevice: return "The MIDI device is no longer connected.";
    default: return {};
  }
}

}  // namespace dazur::midi
