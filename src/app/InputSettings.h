#pragma once
// How the editor sets up its input port. Enough ring slots and lent buffers that dumps of every
// kind sent back to back arrive whole: with one slot and one buffer a dump that arrives while
// the previous one still waits would be lost.
#include <cstdint>

#include "midi/TMidiInput.h"

namespace dazur {

struct InputSettings {
  std::uint16_t capacity = 64;
  std::uint16_t sysexBufferSize = 1000;  // the largest dump is 153 bytes
  std::uint16_t sysexBufferCount = 4;
  bool sysexOnly = true;
};

inline void ConfigureEditorInput(midi::TMidiInput& port, const InputSettings& settings = {}) {
  port.SetCapacity(settings.capacity);
  port.SetSysexBufferSize(settings.sysexBufferSize);
  port.SetSysexBufferCount(settings.sysexBufferCount);
  port.SetSysexOnly(settings.sysexOnly);
}

}  // namespace dazur
