#pragma once
// What the percussion set window edits: the five mix sliders of a note's entry as one table (the
// parameter number gives the entry's two nibble bytes), the instrument, and the one-octave
// keyboard with its notes. Nothing here knows about widgets.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/DeviceState.h"
#include "app/Tr.h"
#include "editor/SoundParameters.h"

namespace dazur {

// The instrument is parameter 0; its name comes from the instrument list.
inline constexpr std::uint8_t kInstrumentParameter = 0;

struct PercSetSlider {
  std::string_view control;  // slbLevel
  std::string_view handler;  // slbLevelChange
  std::string_view label;    // lblLevelWert
  std::string_view caption;  // "Level"
  std::uint8_t parameter;    // 1 .. 5; entry bytes 2p (high nibble) and 2p + 1 (low nibble)
  int min;
  int max;
  LabelRule rule;

  std::size_t HighByte() const { return 2u * parameter; }
  // The value label's text for a value; a stored value outside the slider's range keeps its own.
  std::string LabelText(int value) const;
};

// In the window's order, top to bottom.
inline constexpr std::array<PercSetSlider, 5> kPercSetSliders{{
    {"slbLevel", "slbLevelChange", "lblLevelWert", DAZUR_TR_NOOP("dazur", "Level"), 1, 0, 127, LabelRule::Decimal},
    {"slbTune", "slbTuneChange", "lblTuneWert", DAZUR_TR_NOOP("dazur", "Tune"), 5, 40, 88, LabelRule::SignedOffset},
    {"slbPanning", "slbPanningChange", "lblPanningWert", DAZUR_TR_NOOP("dazur", "Panning"),
     2, 0, 127, LabelRule::Panning},
    {"slbFX1Send", "slbFX1SendChange", "lblFX1SendWert", DAZUR_TR_NOOP("dazur", "FX1 Send"),
     3, 0, 127, LabelRule::Decimal},
    {"slbFX2Send", "slbFX2SendChange", "lblFX2SendWert", DAZUR_TR_NOOP("dazur", "FX2 Send"),
     4, 0, 127, LabelRule::Decimal},
}};

// The values perc set parameter 0 .. 5 can hold: any instrument number (a byte: its names come
// from a list of the user's installation), a slider's min .. max.
ValueRange PercSetValueRange(std::uint8_t parameter);

// A parameter's value from its nibble pair in an entry.
int EntryValue(const PercSetEntry& entry, std::uint8_t parameter);

struct NoteKey {
  std::string_view control;  // btCis
  std::string_view name;     // "C#": the hint, lblNote's text and the audition note's name
  bool black;                // upper row
  std::uint8_t midiNote;
};

// Tag = index = the note's slot in the set.
inline constexpr std::array<NoteKey, kPercSlots> kNoteKeys{{
    {"btC", "C", false, 48},    {"btCis", "C#", true, 49}, {"btD", "D", false, 50},  {"btDis", "D#", true, 51},
    {"btE", "E", false, 52},    {"btF", "F", false, 53},   {"btFis", "F#", true, 54}, {"btG", "G", false, 55},
    {"btGis", "G#", true, 56},  {"btA", "A", false, 57},   {"btAs", "A#", true, 58},  {"btB", "B", false, 59},
}};

// The MIDI note of a note name; 48 (C) for a name not on the keyboard.
std::uint8_t NoteNumber(std::string_view noteName);

// Test notes go out on the Percussion part's channel.
inline constexpr std::uint8_t kPercNoteOn = 0x93, kPercNoteOff = 0x83, kPercNoteVelocity = 127;

}  // namespace dazur
