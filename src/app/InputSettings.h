#pragma once
// How the editor sets up its input port. Enough ring slots and lent buffers that dumps of every
// kind sent back to back arrive whole: with one slot and one buffer a dump that arrives while
// the previous one still waits would be lost. A JACK cycle of a busy device (10,000 messages a
// second come in bursts of fifty) fits too, so that the MIDI monitor sees what the device sent.
#include <cstdint>

#include "midi/TMidiInput.h"

namespace dazur {

struct InputSettings {
  std::uint16_t capacity = 256;
  std::uint16_t sysexBufferSize = 1000;  // the largest dump is 153 bytes
  std::uint16_t sysexBufferCount = 64;
  bool sysexOnly = true;
};

inline void ConfigureEditorInput(midi::TMidiInput& port, const InputSettings& settings = {}) {
  port.SetCapacity(settings.capacity);
  port.SetSysexBufferSize(settings.sysexBufferSize);
  port.SetSysexBufferCount(settings.sysexBufferCount);
  port.SetSysexOnly(settings.sysexOnly);
}

}  // namespace dazur
