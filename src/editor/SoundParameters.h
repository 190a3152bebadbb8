#pragma once
// The sound parameters the main window edits: one row per control, carrying where the value
// lives in a part's record, its wire number, range, direction and the rule for its value label.
// The window is built from these rows; nothing here knows about widgets.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/DeviceState.h"
#include "app/Tr.h"

namespace dazur {

// The values a parameter can hold: those its control shows as they are. A value outside is
// neither read from a file nor sent, so that no window shows something else than the device holds.
struct ValueRange {
  int min;
  int max;
  constexpr bool Holds(int value) const { return value >= min && value <= max; }
};
// What every data byte can hold; the parameters the editor carries but neither shows nor edits.
inline constexpr ValueRange kDataByteRange{0, 127};

// The device's perc sets 0 .. 19; the Percussion part's wave is one of them.
inline constexpr int kPercSetCount = 20;

enum class LabelRule {
  Decimal,       // the value in decimal
  Panning,       // PanningText
  SignedOffset,  // SignedOffsetText
  DriveOffset,   // the position minus 27, so filter drive reads 0 .. 100
};

struct SoundSlider {
  std::string_view control;  // slbCutoff
  std::string_view handler;  // slbCutoffChange
  std::string_view label;    // lblCutoffWert
  std::string_view caption;  // "Cutoff"
  std::uint8_t wire;         // parameter number on the wire
  std::uint8_t recordByte;   // byte in SoundPartRecord (wire + 1)
  int min;
  int max;
  bool vertical;  // vertical sliders send and store 127 - position
  LabelRule rule;

  int InitialPosition() const;
  std::uint8_t ValueFromPosition(int position) const;
  // The position that shows a stored value, clamped to the slider's range.
  int PositionFromValue(std::uint8_t value) const;
  std::string LabelText(int position) const;
  // The values the slider's positions send: min .. max, or 127 - max .. 127 - min upside down.
  ValueRange Values() const;
  // What the value label shows for a stored value, even one beyond the slider's range.
  std::string ValueText(std::uint8_t value) const;
};

inline constexpr std::array<SoundSlider, 22> kSoundSliders{{
    {"slbLevel", "slbLevelChange", "lblLevelWert", DAZUR_TR_NOOP("dazur", "Level"),
     0x03, 4, 0, 127, false, LabelRule::Decimal},
    {"slbMixPan", "slbMixPanChange", "lblMixPanWert", DAZUR_TR_NOOP("dazur", "Panning"),
     0x04, 5, 0, 127, false, LabelRule::Panning},
    {"slbFX1Send", "slbFX1SendChange", "lblFx1SendWert", DAZUR_TR_NOOP("dazur", "FX1"),
     0x05, 6, 0, 127, true, LabelRule::Decimal},
    {"slbFX2Send", "slbFX2SendChange", "lblFx2SendWert", DAZUR_TR_NOOP("dazur", "FX2"),
     0x06, 7, 0, 127, true, LabelRule::Decimal},
    {"slbMixLevel", "slbMixLevelChange", "lblMixLevelWert", DAZUR_TR_NOOP("dazur", "LEV"),
     0x07, 8, 0, 127, true, LabelRule::Decimal},
    {"slbTune", "slbTuneChange", "lblTuneWert", DAZUR_TR_NOOP("dazur", "Tune"),
     0x08, 9, 0, 127, false, LabelRule::SignedOffset},
    {"slbFilterDrive", "slbFilterDriveChange", "lblFilterDriveWert", DAZUR_TR_NOOP("dazur", "Filter Drive"),
     0x0A, 11, 27, 127, false, LabelRule::DriveOffset},
    {"slbCutoff", "slbCutoffChange", "lblCutoffWert", DAZUR_TR_NOOP("dazur", "Cutoff"),
     0x0B, 12, 0, 127, false, LabelRule::Decimal},
    {"slbReso", "slbResoChange", "lblResoWert", DAZUR_TR_NOOP("dazur", "Resonance"),
     0x0C, 13, 0, 127, false, LabelRule::Decimal},
    {"slbAttack", "slbAttackChange", "lblAttackWert", DAZUR_TR_NOOP("dazur", "A"),
     0x0D, 14, 0, 127, true, LabelRule::Decimal},
    {"slbDecay", "slbDecayChange", "lblDecayWert", DAZUR_TR_NOOP("dazur", "D"),
     0x0E, 15, 0, 127, true, LabelRule::Decimal},
    {"slbSustain", "slbSustainChange", "lblSustainWert", DAZUR_TR_NOOP("dazur", "S"),
     0x0F, 16, 0, 127, true, LabelRule::Decimal},
    {"slbRelease", "slbReleaseChange", "lblReleaseWert", DAZUR_TR_NOOP("dazur", "R"),
     0x10, 17, 0, 127, true, LabelRule::Decimal},
    {"slbVCF", "slbVCFChange", "lblVCFWert", DAZUR_TR_NOOP("dazur", "Envelope-Modulation"),
     0x12, 19, 0, 127, false, LabelRule::Decimal},
    {"slbDynVCF", "slbDynVCFChange", "lblDynVCFWert", DAZUR_TR_NOOP("dazur", "Dynamic-Modulation"),
     0x13, 20, 0, 127, false, LabelRule::Decimal},
    {"slbLFORate", "slbLFORateChange", "lblLFORateWert", DAZUR_TR_NOOP("dazur", "Rate"),
     0x15, 22, 0, 120, false, LabelRule::Decimal},
    {"slbLFODepth", "slbLFODepthChange", "lblLFODepthWert", DAZUR_TR_NOOP("dazur", "Depth"),
     0x16, 23, 0, 127, false, LabelRule::Decimal},
    {"slbLFOPitch", "slbLFOPitchChange", "lblLFOPitchWert", DAZUR_TR_NOOP("dazur", "LFO -> VCO"),
     0x17, 24, 0, 127, false, LabelRule::Decimal},
    {"slbLFOFilter", "slbLFOFilterChange", "lblLFOFilterWert", DAZUR_TR_NOOP("dazur", "LFO -> VCF"),
     0x18, 25, 0, 127, false, LabelRule::Decimal},
    {"slbLFOADSR", "slbLFOADSRChange", "lblLFOADSRWert", DAZUR_TR_NOOP("dazur", "LFO -> VCA"),
     0x19, 26, 0, 127, false, LabelRule::Decimal},
    {"slbGlideTime", "slbGlideTimeChange", "lblGlideTimeWert", DAZUR_TR_NOOP("dazur", "Glide Time"),
     0x1B, 28, 0, 127, false, LabelRule::Decimal},
    {"slbAccent", "slbAccentChange", "lblAccentWert", DAZUR_TR_NOOP("dazur", "Accent"),
     0x1D, 30, 0, 127, false, LabelRule::Decimal},
}};

const SoundSlider* FindSoundSlider(std::string_view control);

// The controls that choose one of a few values: the value is the index of the chosen control.
struct SoundChoice {
  std::uint8_t wire;
  std::uint8_t recordByte;
  std::array<std::string_view, 5> controls;  // unused trailing entries are empty
  std::array<std::string_view, 5> captions;
};
inline constexpr SoundChoice kFilterType{
    0x09, 10, {"rdbLP24", "rdbLP12", "rdbHP12"},
    {DAZUR_TR_NOOP("dazur", "LP24"), DAZUR_TR_NOOP("dazur", "LP12"), DAZUR_TR_NOOP("dazur", "HP12")}};
inline constexpr SoundChoice kVcaGate{
    0x11, 18, {"rdbVCAGateOff", "rdbVCAGateOn"},
    {DAZUR_TR_NOOP("dazur", "VCA Gate Off"), DAZUR_TR_NOOP("dazur", "VCA Gate On")}};
// Glyph buttons: the captions are their accessible names.
inline constexpr SoundChoice kLfoWave{
    0x14, 21, {"btSine", "btUpSaw", "btDwnSaw", "btSquare", "btRandom"},
    {DAZUR_TR_NOOP("dazur", "Sinus"), DAZUR_TR_NOOP("dazur", "Sägezahn steigend"),
     DAZUR_TR_NOOP("dazur", "Sägezahn fallend"), DAZUR_TR_NOOP("dazur", "Rechteck"), DAZUR_TR_NOOP("dazur", "Zufall")}};
// The wave list (cmbSound): the value is the selected index; for Percussion the perc set number.
inline constexpr std::uint8_t kWaveWire = 0x02, kWaveRecordByte = 3;

// The values sound parameter wire of a part can hold: a slider's, a choice's (0 .. the last of its
// controls), the Percussion part's wave (its perc set). The wave of the other parts is an index
// into a list of the user's installation, and the parameters the editor does not show are the
// device's own: each data byte for them.
ValueRange SoundValueRange(int part, std::uint8_t wire);

// Payload of the edit message of one sound parameter: 01, part, wire number, value.
inline std::array<std::uint8_t, 4> SoundEditPayload(std::uint8_t part, std::uint8_t wire, std::uint8_t value) {
  return {0x01, part, wire, value};
}

// "OUT2", L60 .. L1, "CEN", R1 .. R60, "OUT1", "OUT3", "OUT4".
std::string PanningText(int value);
// -64 .. -1, "0", +1 .. +63 around 64.
std::string SignedOffsetText(int value);

}  // namespace dazur
