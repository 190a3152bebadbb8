#pragma once
// What the Free Pad sends, without its window: the status byte of a part, the controller of a
// list entry and the positions that still count while the button is held.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dazur::pad {

// Control Change on the part's channel: 0xB0 for Kick .. 0xB4 for Bass.
constexpr std::uint8_t PadStatusFor(int part) { return static_cast<std::uint8_t>(0xAF + part); }

// No controller chosen for an axis: that axis sends nothing.
inline constexpr std::uint8_t kNoController = 0;

// By position, for an entry that names no number: the first entry of a controller list is
// controller 16, the second 17, any other (or none) 0.
constexpr std::uint8_t getController(int index) {
  switch (static_cast<std::uint8_t>(index)) {  // no choice (-1) is 255 here
    case 0: return 16;
    case 1: return 17;
    default: return 0;
  }
}

// The controller number an entry names: the first number that stands as a word of its own
// ("Controller 18", "74 Cutoff"; not the 2 of "FX2"), or -1 for an entry without one.
constexpr int NamedNumber(std::string_view entry) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto wordChar = [&](char c) { return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (!digit(entry[i]) || (i > 0 && wordChar(entry[i - 1]))) continue;
    int number = 0;
    std::size_t end = i;
    for (; end < entry.size() && digit(entry[end]); ++end) {
      if (number < 1000) number = number * 10 + (entry[end] - '0');  // long ones stay out of range
    }
    if (end == entry.size() || !wordChar(entry[end])) return number;
    i = end;
  }
  return -1;
}

// What a chosen entry plays. An entry that names a controller sends that one, as far as a pad
// may: 0 is Bank Select and 120 and above are channel mode messages (All Notes Off, Local
// Control), which a sweep across the pad must never send, so they name none. An entry without a
// number keeps the rule by position.
constexpr std::uint8_t ControllerOfEntry(std::string_view entry, int index) {
  if (index < 0) return kNoController;
  const int named = NamedNumber(entry);
  if (named < 0) return getController(index);
  return named >= 1 && named <= 119 ? static_cast<std::uint8_t>(named) : kNoController;
}

// The pad is 127 pixels square; while the button is held the mouse is followed one pixel
// further, so that 127 can be reached.
inline constexpr int kPadSize = 127;
constexpr bool PadAccepts(int x, int y) { return x >= 0 && y >= 0 && x <= kPadSize && y <= kPadSize; }

}  // namespace dazur::pad
