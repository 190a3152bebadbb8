/*
 * Turns a raw MIDI message into one line of text for the monitor. MessageMeaning sorts by the
 * first byte into SysEx, channel messages and the rest. SysEx goes on to the identity request or
 * reply, the device's dump request or its data set; each reads section, part and parameter at
 * fixed offsets and names them from the program's tables. Anything not recognised falls back to
 * its kind and length.
 */
#include "monitor/MessageMeaning.h"


#include "app/ReplyHeaders.h"
#include "app/SysexProtocol.h"
#include "app/QtText.h"
#include "history/History.h"
#include "settings/PercSetParameters.h"

namespace dazur::monitor {
namespace {

// A section counts as a perc set when it lies between PercSetLetter(0) and PercSetLetter(19)
// inclusive; PercSetOf gives its distance from the first.
bool IsPercSetSection(std::uint8_t section) { return section >= PercSetLetter(0) && section <= PercSetLetter(19); }
int PercSetOf(std::uint8_t section) { return section - PercSetLetter(0); }
bool IsPart(std::uint8_t part) { return part >= kKick && part <= kBass; }
// A slot past the end of kNoteKeys is shown as its plain number, so foreign bytes still give text.
QString NoteName(std::uint8_t slot) {
  return slot < kNoteKeys.size() ? QString::fromUtf8(kNoteKeys[slot].name.data(), qsizetype(kNoteKeys[slot].name.size()))
                                 : QString::number(slot);
}
QString Hex2(std::uint8_t byte) { return QStringLiteral("%1").arg(byte, 2, 16, QChar('0')).toUpper(); }

// F0 7E <device> 06 01 / 02 ...: the universal identity request and reply.
QString Identity(std::span<const std::uint8_t> m) {
  // SystemExclusive sends only 01 or 02 in byte 4 here, so anything that is not a request is a
  // reply.
  if (m[4] == 0x01) return TrQ("MessageMeaning", "Identitätsanfrage");
  if (!CarriesReplyHeader(kReplyIdentity, 0, m.data(), m.size())) return TrQ("MessageMeaning", "Identitätsantwort eines anderen Geräts");
  // As the status bar reads it: the second digit of byte 10, a point, those of bytes 12 and 13.
  const auto digit = [&](std::size_t i) { return Hex2(m[i]).at(1); };
  // Worked example: bytes 10, 12 and 13 of 0x31, 0x32 and 0x35 give Hex2 texts "31", "32" and
  // "35", whose second digits read "1.25".
  return TrQ("MessageMeaning", "Identitätsantwort, RomVers %1").arg(QString(digit(10)) + '.' + digit(12) + digit(13));
}

// F0 3F 00 25 52 section part 00 00 00 count F7.
QString Request(std::span<const std::uint8_t> m) {
  const std::uint8_t section = m[5], part = m[6];
  if (section == sysex::kSectionSystem) return TrQ("MessageMeaning", "Anfrage System");
  if (section == sysex::kSectionSound && part == 0) return TrQ("MessageMeaning", "Anfrage Effekte");
  if (section == sysex::kSectionSound && IsPart(part)) return TrQ("MessageMeaning", "Anfrage Sound %1").arg(QText(names::PartName(part)));
  if (IsPercSetSection(section)) return TrQ("MessageMeaning", "Anfrage Perc.Set %1").arg(PercSetOf(section));
  return TrQ("MessageMeaning", "Anfrage Abschnitt %1, Teil %2").arg(Hex2(section), Hex2(part));
}

// F0 3F 00 25 44 section part parameter values... F7: an edit, a block, or a dump.
QString DataSet(std::span<const std::uint8_t> m) {
  const std::size_t n = m.size();
  const std::uint8_t section = m[5], part = m[6], parameter = m[7];
  // values counts the data bytes between the parameter at offset 7 and the closing F7, that is n
  // minus eight header bytes minus the end byte. SystemExclusive ensures n >= 10, so there is at
  // least one.
  const std::size_t values = n - 9;
  const bool system = section == sysex::kSectionSystem && part == 0;
  const bool effects = section == sysex::kSectionSound && part == 0;
  const bool sound = section == sysex::kSectionSound && IsPart(part);
  const bool percSet = IsPercSetSection(section);
  // A single value is an edit of one parameter; a perc set with one value matches no case here and
  // ends in the generic text at the bottom.
  if (values == 1) {
    const int value = m[8];
    if (system) return TrQ("MessageMeaning", "System %1 = %2").arg(QText(names::SystemParameterName(parameter))).arg(value);
    if (effects) return TrQ("MessageMeaning", "%1 = %2").arg(QText(names::EffectParameterName(parameter))).arg(value);
    if (sound) {
      return TrQ("MessageMeaning", "%1 %2 = %3").arg(QText(names::PartName(part)), QText(names::SoundParameterName(parameter))).arg(value);
    }
  }
  // A perc set value travels as two nibbles, high first: bytes 05 0A read as 5*16+10 = 90.
  if (percSet && values == 2) {
    return TrQ("MessageMeaning", "Perc.Set %1 Note %2 %3 = %4")
        .arg(PercSetOf(section))
        .arg(NoteName(part), QText(names::PercParameterName(parameter)))
        .arg(m[8] * 16 + m[9]);
  }
  // A whole dump is recognised by parameter 0, the exact length from DumpLength and the matching
  // section and part. Any other length goes on to the block writes or the generic text.
  if (parameter == 0 && n == DumpLength(kReplySystem) && system) return TrQ("MessageMeaning", "System-Dump (%1 Bytes)").arg(n);
  if (parameter == 0 && n == DumpLength(kReplyEffects) && effects) return TrQ("MessageMeaning", "Effekt-Dump (%1 Bytes)").arg(n);
  if (parameter == 0 && n == DumpLength(kReplySound) && sound) {
    return TrQ("MessageMeaning", "Sound-Dump %1 (%2 Bytes)").arg(QText(names::PartName(part))).arg(n);
  }
  if (parameter == 0 && n == DumpLength(kReplyPercSet) && percSet) {
    return TrQ("MessageMeaning", "Perc.Set-Dump %1 (%2 Bytes)").arg(PercSetOf(section)).arg(n);
  }
  // The block writes: a whole sound (parameters 00 .. 1D), a whole perc set entry (12 nibbles).
  if (parameter == 0 && values == kSoundDumpParameters && sound) {
    return TrQ("MessageMeaning", "Sound %1, ganz (%2 Bytes)").arg(QText(names::PartName(part))).arg(n);
  }
  if (parameter == 0 && values == 12 && percSet) {
    return TrQ("MessageMeaning", "Perc.Set %1 Note %2, ganz (%3 Bytes)").arg(PercSetOf(section)).arg(NoteName(part)).arg(n);
  }
  return TrQ("MessageMeaning", "Daten an Abschnitt %1, Teil %2, ab Parameter %3 (%4 Bytes)")
      .arg(Hex2(section), Hex2(part), Hex2(parameter))
      .arg(n);
}

QString SystemExclusive(std::span<const std::uint8_t> m) {
  const std::size_t n = m.size();
  // A message without a closing F7 is called incomplete before any offset is read, so the cases
  // below may rely on the last byte being F7.
  if (n < 2 || m[n - 1] != sysex::kEnd) return TrQ("MessageMeaning", "SysEx, unvollständig (%1 Bytes)").arg(n);
  // n >= 6 guards the reads up to offset 4, both for the universal identity and for the device's
  // own header.
  if (n >= 6 && m[1] == 0x7E && m[3] == 0x06 && (m[4] == 0x01 || m[4] == 0x02)) return Identity(m);
  const bool device = n >= 6 && m[1] == sysex::kManufacturer && m[2] == sysex::kDeviceNumber && m[3] == sysex::kModel;
  if (device && m[4] == sysex::kDumpRequest && n == 12) return Request(m);
  if (device && m[4] == sysex::kDataSet && n >= 10) return DataSet(m);
  return TrQ("MessageMeaning", "SysEx (%1 Bytes)").arg(n);
}

QString Channel(std::span<const std::uint8_t> m) {
  // The low nibble is the channel, shown counting from 1: status 0x93 is channel 4.
  const int channel = (m[0] & 0x0F) + 1;
  // A message cut short shows its missing data bytes as 0 instead of reading past the end.
  const int data1 = m.size() > 1 ? m[1] : 0, data2 = m.size() > 2 ? m[2] : 0;
  switch (m[0] & 0xF0) {
    case 0x80:
      return TrQ("MessageMeaning", "Note aus, Kanal %1, Note %2").arg(channel).arg(data1);
    case 0x90:
      // Note on with velocity 0 is shown as note off, as MIDI treats it.
      if (data2 == 0) return TrQ("MessageMeaning", "Note aus, Kanal %1, Note %2").arg(channel).arg(data1);
      return TrQ("MessageMeaning", "Note an, Kanal %1, Note %2, Anschlag %3").arg(channel).arg(data1).arg(data2);
    case 0xB0:
      if (data1 == 123) return TrQ("MessageMeaning", "Alle Noten aus, Kanal %1").arg(channel);
      return TrQ("MessageMeaning", "Controller %1 = %2, Kanal %3").arg(data1).arg(data2).arg(channel);
    case 0xC0:
      return TrQ("MessageMeaning", "Programmwechsel %1, Kanal %2").arg(data1).arg(channel);
    default:
      return TrQ("MessageMeaning", "MIDI-Nachricht %1").arg(Hex2(m[0]));
  }
}

}  // namespace

QString MessageMeaning(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return TrQ("MessageMeaning", "leer");
  if (bytes[0] == sysex::kStart) return SystemExclusive(bytes);
  // Status bytes 80 to EF are channel messages; F1 to FF and stray data bytes below 80 are named
  // by their first byte alone.
  if (bytes[0] >= 0x80 && bytes[0] < 0xF0) return Channel(bytes);
  return TrQ("MessageMeaning", "MIDI-Nachricht %1").arg(Hex2(bytes[0]));
}

QString HexBytes(std::span<const std::uint8_t> bytes, std::size_t shown) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::size_t n = std::min(bytes.size(), shown);
  QString text;
  // Three characters per byte (two digits and a blank), plus two for a trailing " …".
  text.reserve(static_cast<qsizetype>(3 * n + 2));
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) text += ' ';
    text += QChar(kDigits[bytes[i] >> 4]);
    text += QChar(kDigits[bytes[i] & 0x0F]);
  }
  // The ellipsis shows that bytes were cut: F0 41 10 with shown 2 gives "F0 41 …".
  if (n < bytes.size()) text += QStringLiteral(" …");
  return text;
}

}  // namespace dazur::monitor
