/*
 * Maps slider positions to wire values and value labels, and finds the range of values a wire
 * number may hold. Vertical sliders mirror every position around 127, and Values, LabelText and
 * PositionFromValue all go through that one mirror in ValueFromPosition. SoundValueRange looks at
 * the slider rows first, then the three choices, then the Percussion wave, and falls back to a
 * whole data byte.
 */
#include "editor/SoundParameters.h"

#include <algorithm>

namespace dazur {
namespace {

// A sign or letter before a number. Built by appending: GCC 12 misreports "L" + std::string.
std::string Prefixed(char prefix, int number) {
  std::string text(1, prefix);
  text += std::to_string(number);
  return text;
}

}  // namespace

int SoundSlider::InitialPosition() const {
  if (vertical) return 127;  // value 0 at the bottom
  if (rule == LabelRule::Panning) return 64;
  return min;  // 27 for filter drive, 0 for the rest
}

std::uint8_t SoundSlider::ValueFromPosition(int position) const {
  // Example: a vertical slider at position 100 sends 27, and a horizontal one at 100 sends 100.
  return static_cast<std::uint8_t>(vertical ? 127 - position : position);
}

int SoundSlider::PositionFromValue(std::uint8_t value) const {
  const int position = vertical ? 127 - value : value;
  // Example: a stored value of 10 on filter drive puts the slider at its minimum, 27, while
  // ValueText still labels the stored 10 as -17.
  return std::clamp(position, min, max);
}

ValueRange SoundSlider::Values() const {
  // Mirroring swaps the ends. A vertical slider over 0..127 gives {127 - 127, 127 - 0} = {0, 127},
  // so min stays below max.
  return vertical ? ValueRange{ValueFromPosition(max), ValueFromPosition(min)}
                  : ValueRange{ValueFromPosition(min), ValueFromPosition(max)};
}

std::string SoundSlider::LabelText(int position) const { return ValueText(ValueFromPosition(position)); }

std::string SoundSlider::ValueText(std::uint8_t value) const {
  switch (rule) {
    case LabelRule::Panning: return PanningText(value);
    case LabelRule::SignedOffset: return SignedOffsetText(value);
    case LabelRule::DriveOffset: return std::to_string(value - 27);  // a horizontal slider: value = position
    case LabelRule::Decimal: break;
  }
  return std::to_string(value);
}

const SoundSlider* FindSoundSlider(std::string_view control) {
  for (const SoundSlider& slider : kSoundSliders) {
    if (slider.control == control) return &slider;
  }
  return nullptr;
}

namespace {
ValueRange ChoiceValues(const SoundChoice& choice) {
  const auto used = std::count_if(choice.controls.begin(), choice.controls.end(),
                                  [](std::string_view control) { return !control.empty(); });
  // Only non-empty control names count, so kFilterType gives 0..2 and kLfoWave gives 0..4.
  return {0, static_cast<int>(used) - 1};
}
}  // namespace

ValueRange SoundValueRange(int part, std::uint8_t wire) {
  for (const SoundSlider& slider : kSoundSliders) {
    // The first match wins. In the tables shown, the wire numbers of sliders, choices and the wave
    // are all different.
    if (slider.wire == wire) return slider.Values();
  }
  for (const SoundChoice* choice : {&kFilterType, &kVcaGate, &kLfoWave}) {
    if (choice->wire == wire) return ChoiceValues(*choice);
  }
  // Example: SoundValueRange(kPercussion, 0x02) gives 0..19, and the wave of any other part gives
  // 0..127.
  if (wire == kWaveWire && part == kPercussion) return {0, kPercSetCount - 1};
  return kDataByteRange;
}

std::string PanningText(int value) {
  if (value <= 3) return "OUT2";
  // Example: 60 gives L4 and 4 gives L60, while 3 and below read OUT2.
  if (value < 64) return Prefixed('L', 64 - value);
  if (value == 64) return "CEN";
  if (value <= 124) return Prefixed('R', value - 64);
  if (value == 125) return "OUT1";
  if (value == 126) return "OUT3";
  return "OUT4";
}

std::string SignedOffsetText(int value) {
  if (value == 64) return "0";
  if (value < 64) return Prefixed('-', 64 - value);
  // Example: 70 gives +6, 0 gives -64 and 127 gives +63.
  return Prefixed('+', value - 64);
}

}  // namespace dazur
