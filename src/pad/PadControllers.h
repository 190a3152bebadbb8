#pragma once
// What the Free Pad sends, without its window: the status byte of a part, the controller of a
// list entry and the positions that still count while the button is held.
#include <cstdint>

namespace dazur::pad {

// Control Change on the part's channel: 0xB0 for Kick .. 0xB4 for Bass.
constexpr std::uint8_t PadStatusFor(int part) { return static_cast<std::uint8_t>(0xAF + part); }

// No controller chosen for an axis: that axis sends nothing.
inline constexpr std::uint8_t kNoController = 0;

// The first entry of a controller list is controller 16, the second 17, any other (or none) 0.
constexpr std::uint8_t getController(int index) {
  switch (static_cast<std::uint8_t>(index)) {  // no choice (-1) is 255 here
    case 0: return 16;
    case 1: return 17;
    default: return 0;
  }
}

// The pad is 127 pixels square; while the button is held the mouse is followed one pixel
// further, so that 127 can be reached.
inline constexpr int kPadSize = 127;
constexpr bool PadAccepts(int x, int y) { return x >= 0 && y >= 0 && x <= kPadSize && y <= kPadSize; }

}  // namespace dazur::pad
