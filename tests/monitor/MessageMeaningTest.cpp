// The meaning of every kind of message the program sends or understands, built by the program's
// own builders where it has them, and of what it does not know.
#include "monitor/MessageMeaning.h"

#include <gtest/gtest.h>

#include "app/SysexProtocol.h"
#include "editor/SoundParameters.h"
#include "settings/EffectParameters.h"
#include "settings/SystemParameters.h"

namespace dazur::monitor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps a payload as a data-set SysEx, the form edits take; Request does the same for dump
// requests. The frame adds six bytes to the payload.
Bytes Edit(std::span<const std::uint8_t> payload) { return BuildDeviceMessage(sysex::kDataSet, payload); }
Bytes Request(const std::vector<std::uint8_t>& payload) { return BuildDeviceMessage(sysex::kDumpRequest, payload); }
// A dump as the device sends it: address, then `values` data bytes from parameter 00.
Bytes Dump(std::uint8_t section, std::uint8_t part, std::size_t values) {
  // The payload is section, part and start parameter 00, followed by `values` bytes of 0x11. With
  // the six-byte frame, Dump(0x00, 0x00, 9) gives 3 + 9 + 6 = 18 bytes.
  Bytes payload = {section, part, 0x00};
  payload.resize(3 + values, 0x11);
  return Edit(payload);
}
Bytes Identity(std::uint8_t manufacturer, std::uint8_t model) {
  // A fifteen-byte identity reply. Only manufacturer 0x3F with model 0x25 is read as this device;
  // 0x41 with 0x10 is read as another device.
  return {0xF0, 0x7E, 0x00, 0x06, 0x02, manufacturer, model, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};
}

// Raw bytes paired with the exact text MessageMeaning must give for them.
struct Case {
  Bytes bytes;
  const char* meaning;
};

TEST(MessageMeaning, EveryKindOfMessageInWords) {
  SoundPartRecord record = InitialSoundPartRecord();
  // Section 01, part 01, from parameter 00, followed by the initial record without its first
  // entry: a whole Kick block.
  Bytes soundBlock = {0x01, 0x01, 0x00};
  soundBlock.insert(soundBlock.end(), record.begin() + 1, record.end());
  const PercSetEntry entry{};
  // Bytes come from the program's own payload builders where they exist, so a changed builder
  // shows up as a changed meaning. The channel is the low status nibble plus one, and a note-on
  // with velocity 0 reads as note off, as 0x93 53 0 shows.
  const Case cases[] = {
      // What the editor sends: edits of every section, the block writes, requests, identity.
      {Edit(SoundEditPayload(kSnare, 0x03, 100)), "Snare Level = 100"},
      {Edit(SoundEditPayload(kBass, 0x0B, 0)), "Bass Cutoff = 0"},
      {Edit(SoundEditPayload(kKick, kWaveWire, 7)), "Kick Wave = 7"},
      {Edit(SoundEditPayload(kHihat, 0x0D, 127)), "Hihat Attack = 127"},
      {Edit(EffectEditPayload(0x0A, 64)), "FX1 Level = 64"},
      {Edit(EffectEditPayload(kFx2Types.wire, 3)), "FX2 Typ = 3"},
      {Edit(SystemEditPayload(0x01, 1)), "System Local = 1"},
      {Edit(PercSetParameterPayload(7, 5, 1, 100)), "Perc.Set 7 Note F Level = 100"},
      {Edit(PercSetParameterPayload(19, 11, 0, 0xAB)), "Perc.Set 19 Note B Instrument = 171"},
      {Edit(soundBlock), "Sound Kick, ganz (39 Bytes)"},
      {Edit(PercSetEntryPayload(2, 1, entry)), "Perc.Set 2 Note C#, ganz (21 Bytes)"},
      {Request(SystemRequestPayload()), "Anfrage System"},
      {Request(EffectsRequestPayload()), "Anfrage Effekte"},
      {Request(SoundRequestPayload(kPercussion)), "Anfrage Sound Percussion"},
      {Request(PercSetRequestPayload(7)), "Anfrage Perc.Set 7"},
      {Bytes(std::begin(sysex::kIdentityRequest), std::end(sysex::kIdentityRequest)), "Identitätsanfrage"},
      // Test notes, the pad's controllers, all notes off.
      {{0x91, 72, 127}, "Note an, Kanal 2, Note 72, Anschlag 127"},
      {{0x81, 72, 0}, "Note aus, Kanal 2, Note 72"},
      {{0x93, 53, 0}, "Note aus, Kanal 4, Note 53"},
      {{0xB4, 74, 90}, "Controller 74 = 90, Kanal 5"},
      {{0xB0, 123, 0}, "Alle Noten aus, Kanal 1"},
      // What the device sends back.
      {Identity(0x3F, 0x25), "Identitätsantwort, RomVers 1.25"},
      {Dump(0x00, 0x00, 9), "System-Dump (18 Bytes)"},
      {Dump(0x01, 0x00, 23), "Effekt-Dump (32 Bytes)"},
      {Dump(0x01, 0x01, 39), "Sound-Dump Kick (48 Bytes)"},
      {Dump(PercSetLetter(7), 0x00, 144), "Perc.Set-Dump 7 (153 Bytes)"},
      // What nobody here knows.
      {Identity(0x41, 0x10), "Identitätsantwort eines anderen Geräts"},
      {{0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}, "SysEx (6 Bytes)"},
      {{0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01}, "SysEx, unvollständig (7 Bytes)"},
      {Edit(std::vector<std::uint8_t>{0x07, 0x00, 0x02, 0x10}), "Daten an Abschnitt 07, Teil 00, ab Parameter 02 (10 Bytes)"},
      {Request({0x33, 0x02, 0x00, 0x00, 0x00, 0x01}), "Anfrage Abschnitt 33, Teil 02"},
      {{0xE0, 0x00, 0x40}, "MIDI-Nachricht E0"},
      {{0xF8}, "MIDI-Nachricht F8"},
      {{}, "leer"},
  };
  for (const Case& c : cases) {
    // The hex of the bytes is printed with any mismatch to show which case failed.
    EXPECT_EQ(MessageMeaning(c.bytes).toStdString(), c.meaning) << HexBytes(c.bytes).toStdString();
  }
}

TEST(MessageMeaning, HexBytesShortenALongMessageAndShowAShortOneWhole) {
  const Bytes edit = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x02, 0x03, 0x64, 0xF7};
  // The limit is a byte count: ten bytes at limit 16 or 10 show whole, while at limit 4 the first
  // four are followed by the mark.
  EXPECT_EQ(HexBytes(edit, 16).toStdString(), "F0 3F 00 25 44 01 02 03 64 F7");
  EXPECT_EQ(HexBytes(edit, 10).toStdString(), "F0 3F 00 25 44 01 02 03 64 F7") << "exactly as many: no mark";
  EXPECT_EQ(HexBytes(edit, 4).toStdString(), "F0 3F 00 25 …");
  // An empty message gives an empty string.
  EXPECT_EQ(HexBytes({}).toStdString(), "");
}

}  // namespace
}  // namespace dazur::monitor
