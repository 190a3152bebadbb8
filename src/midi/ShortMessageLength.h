#pragma once
// How many bytes of a packed short-message word a driver sends for a status byte; every backend
// that unpacks the word asks here.
#include <cstddef>
#include <cstdint>

namespace dazur::midi {

constexpr std::size_t ShortMessageLength(std::uint8_t status) {
  if (status < 0xF0) {
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
  }
  switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    default: return 1;
  }
}

}  // namespace dazur::midi
