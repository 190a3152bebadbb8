#pragma once
// One received MIDI message as the input port hands it out; the caller owns it.
#include <cstdint>
#include <memory>

namespace dazur::midi {

struct TMyMidiEvent {
  std::uint8_t StatusByte = 0;  // 0xF0 for SysEx
  std::uint8_t DataByte1 = 0;
  std::uint8_t DataByte2 = 0;
  std::uint32_t TimeStamp = 0;  // milliseconds since the input was started
  std::uint16_t SysexSize = 0;
  std::unique_ptr<std::uint8_t[]> SysexData;  // null for a short message or an empty buffer
};

}  // namespace dazur::midi
