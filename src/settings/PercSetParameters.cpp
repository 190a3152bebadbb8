/*
 * Answers lookups on the percussion set tables: slider label text, parameter ranges, nibble-pair
 * values and note numbers.
 */
#include "settings/PercSetParameters.h"

namespace dazur {

std::string PercSetSlider::LabelText(int value) const {
  switch (rule) {
    case LabelRule::Panning: return PanningText(value);
    case LabelRule::SignedOffset: return SignedOffsetText(value);
    case LabelRule::Decimal:
    case LabelRule::DriveOffset: break;
  }
  return std::to_string(value);
}

ValueRange PercSetValueRange(std::uint8_t parameter) {
  for (const PercSetSlider& slider : kPercSetSliders) {
    if (slider.parameter == parameter) return {slider.min, slider.max};
  }
  // A parameter without a slider, such as the instrument (0), may hold any byte.
  return {0, 255};
}

int EntryValue(const PercSetEntry& entry, std::uint8_t parameter) {
  const std::size_t high = 2u * parameter;
  // High nibble times 16 plus low: for parameter 2, bytes 4 and 5 holding 7 and 15 give 127.
  return entry.at(high) * 16 + entry.at(high + 1);
}

std::uint8_t NoteNumber(std::string_view noteName) {
  for (const NoteKey& key : kNoteKeys) {
    if (key.name == noteName) return key.midiNote;
  }
  return kNoteKeys[0].midiNote;
}

}  // namespace dazur
