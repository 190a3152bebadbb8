/*
 * Turns a DeviceBackup into the device's SysEx data-set messages and back again. ParseSyx hands
 * the bytes to ForEachMessage, which cuts them into F0 … F7 messages of data bytes. TakeMessage
 * then matches each message's header and address against the four forms, checks its exact length
 * and every value's range, and stores the values in a DeviceBackup. Any mismatch goes through
 * Refuse, which throws FileError with the byte's offset. Writing runs the other way:
 * BackupMessages frames each present value in system, effects, sounds, perc set order, and the
 * file writers join the messages and replace the file. The single-sound and single-set readers
 * reuse ReadSyxFile and pick one part or set out of the resulting backup.
 */
#include "backup/SyxFile.h"

#include <algorithm>
#include <cstdio>

#include "app/SysexProtocol.h"
#include "app/Tr.h"
#include "editor/SoundFiles.h"
#include "settings/EffectParameters.h"
#include "settings/PercSetParameters.h"
#include "settings/SystemParameters.h"

namespace dazur::backup {
namespace {

// TakeMessage compares bytes 1 to 4 of every message against this. ForEachMessage has already
// checked byte 0, the F0.
constexpr std::uint8_t kHeader[] = {sysex::kStart, sysex::kManufacturer, sysex::kDeviceNumber, sysex::kModel,
                                    sysex::kDataSet};
constexpr std::size_t kHeaderBytes = sizeof kHeader;
// Header, address (section, part, first parameter), values, F7.
constexpr std::size_t kSingleBytes = kHeaderBytes + 3 + 1 + 1;                       // 10
constexpr std::size_t kSoundBytes = kHeaderBytes + 3 + kSoundDumpParameters + 1;     // 39
constexpr std::size_t kEntryBytes = kHeaderBytes + 3 + PercSetEntry{}.size() + 1;  // 21
// The effects array is indexed by parameter minus kFirstEffect, so 0x09 lands at 0 and 0x16 at 13,
// the last of kEffectParameters.
constexpr std::uint8_t kLastSystemParameter = 0x08;
constexpr std::uint8_t kFirstEffect = 0x09, kLastEffect = 0x16;

// The payload is the three address bytes followed by the values; BuildDeviceMessage turns it into
// a kDataSet message.
Message Frame(std::initializer_list<std::uint8_t> address, std::span<const std::uint8_t> values) {
  std::vector<std::uint8_t> payload(address);
  payload.insert(payload.end(), values.begin(), values.end());
  return BuildDeviceMessage(sysex::kDataSet, payload);
}

// The part byte is always 00. For the sound section this is exactly the address TakeMessage reads
// as an effect parameter.
Message SingleMessage(std::uint8_t section, std::uint8_t parameter, std::uint8_t value) {
  return Frame({section, 0x00, parameter}, std::span<const std::uint8_t>(&value, 1));
}

// The address comes from PercSetEntryPayload rather than Frame, so set and slot are placed by that
// function.
Message EntryMessage(std::uint8_t set, std::uint8_t slot, const PercSetEntry& entry) {
  const auto payload = PercSetEntryPayload(set, slot, entry);
  return BuildDeviceMessage(sysex::kDataSet, payload);
}

// Two uppercase hex digits: 0x0F gives "0F". The buffer holds the two digits and the terminator.
std::string Hex(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// Every parse error passes through here, so each message starts with kBadSyxText and the offset
// within the whole file.
[[noreturn]] void Refuse(std::size_t offset, const std::string& why) {
  throw FileError(Tr("dazur", kBadSyxText) + ": Byte " + std::to_string(offset) + ": " + why);
}

// A value the parameter cannot hold, at offset: what (the parameter) names it.
void CheckRange(std::size_t offset, const std::string& what, ValueRange range, int value) {
  // Values and bounds are shown as hex bytes, like the offsets in the other refusals.
  if (range.Holds(value)) return;
  Refuse(offset, Arg(Tr("dazur", "%1: %2 liegt außerhalb von %3 bis %4"),
                     {what, Hex(static_cast<std::uint8_t>(value)), Hex(static_cast<std::uint8_t>(range.min)),
                      Hex(static_cast<std::uint8_t>(range.max))}));
}

// The forms a file may hold, told apart by section and part.
enum class Form { System, Effect, Sound, PercEntry };

// One message, F0 at offset at through its F7; every byte between is a data byte. Checks it
// against the forms and stores what it sets.
void TakeMessage(std::span<const std::uint8_t> m, std::size_t at, DeviceBackup& backup) {
  // ForEachMessage hands over only messages from F0 through F7, so there are at least two bytes.
  // shortAt refuses any header or address index that reaches the F7.
  const std::size_t last = m.size() - 1;  // the F7
  const auto shortAt = [&](std::size_t k) {
    if (k >= last) {
      Refuse(at + last,
             Arg(Tr("dazur", "die Nachricht endet zu früh (F7 nach %1 Bytes)"), {std::to_string(m.size())}));
    }
  };
  // Starts at 1 because byte 0 is the F0, already checked.
  for (std::size_t k = 1; k < kHeaderBytes; ++k) {
    shortAt(k);
    if (m[k] != kHeader[k]) {
      Refuse(at + k, Arg(Tr("dazur", "%1 statt %2: keine Datennachricht des Geräts"), {Hex(m[k]), Hex(kHeader[k])}));
    }
  }
  // Guarantees that section (byte 5) and part (byte 6) lie before the F7. Byte 7 and beyond are
  // covered by the length check, since every form is at least 10 bytes.
  shortAt(6);
  const std::uint8_t section = m[5], part = m[6];
  Form form;
  std::size_t length;
  if (section == sysex::kSectionSystem) {
    if (part != 0x00) Refuse(at + 6, Arg(Tr("dazur", "Adresse 00 %1 gibt es nicht"), {Hex(part)}));
    form = Form::System;
    length = kSingleBytes;
  } else if (section == sysex::kSectionSound && part == 0x00) {
    form = Form::Effect;
    length = kSingleBytes;
  } else if (section == sysex::kSectionSound) {
    if (part > kPartCount) Refuse(at + 6, Arg(Tr("dazur", "Part %1 gibt es nicht"), {Hex(part)}));
    form = Form::Sound;
    length = kSoundBytes;
  } else if (section >= PercSetLetter(0) && section <= PercSetLetter(static_cast<std::uint8_t>(kPercSets - 1))) {
    if (part >= kPercSlots) Refuse(at + 6, Arg(Tr("dazur", "Note %1 gibt es nicht"), {Hex(part)}));
    form = Form::PercEntry;
    length = kEntryBytes;
  } else {
    Refuse(at + 5, Arg(Tr("dazur", "Bereich %1 gibt es nicht"), {Hex(section)}));
  }
  // The length must be exact. Because every byte but the last is a data byte, a message of the
  // right length has its F7 exactly at length - 1.
  if (m.size() < length) {
    Refuse(at + last, Arg(Tr("dazur", "die Nachricht endet zu früh (F7 nach %1 statt %2 Bytes)"),
                          {std::to_string(m.size()), std::to_string(length)}));
  }
  if (m.size() > length) {
    // In a message that is too long, the byte where the F7 belongs is the first bad one, so that
    // is the byte named.
    Refuse(at + length - 1, Arg(Tr("dazur", "%1 statt F7: die Nachricht ist zu lang"), {Hex(m[length - 1])}));
  }

  switch (form) {
    case Form::System:
      if (m[7] > kLastSystemParameter) {
        Refuse(at + 7, Arg(Tr("dazur", "Systemparameter %1 gehört nicht in die Datei"), {Hex(m[7])}));
      }
      // m[7] is at most 08 here, so it indexes the nine system values directly.
      CheckRange(at + 8, Arg(Tr("dazur", "Systemparameter %1"), {Hex(m[7])}), SystemValueRange(m[7]), m[8]);
      backup.system[m[7]] = m[8];
      return;
    case Form::Effect:
      if (m[7] < kFirstEffect || m[7] > kLastEffect) {
        Refuse(at + 7, Arg(Tr("dazur", "Effektparameter %1 gehört nicht in die Datei"), {Hex(m[7])}));
      }
      CheckRange(at + 8, Arg(Tr("dazur", "Effektparameter %1"), {Hex(m[7])}), EffectValueRange(m[7]), m[8]);
      backup.effects[m[7] - kFirstEffect] = m[8];
      return;
    case Form::Sound: {
      if (m[7] != 0x00) Refuse(at + 7, Arg(Tr("dazur", "ein Sound beginnt bei Parameter 00, nicht %1"), {Hex(m[7])}));
      SoundDumpParameters sound;
      // Takes bytes 8 through 37 of a 39-byte message; byte 38 is the F7.
      std::copy_n(m.begin() + 8, sound.size(), sound.begin());
      for (std::size_t p = 0; p < sound.size(); ++p) {
        const auto wire = static_cast<std::uint8_t>(p);
        // The allowed range depends on the part as well as the parameter. The offset of parameter
        // p is 8 + p.
        CheckRange(at + 8 + p, Arg(Tr("dazur", "Soundparameter %1"), {Hex(wire)}), SoundValueRange(part, wire), sound[p]);
      }
      backup.sounds[part - 1] = sound;
      return;
    }
    case Form::PercEntry: {
      if (m[7] != 0x00) {
        Refuse(at + 7, Arg(Tr("dazur", "ein Eintrag beginnt bei Parameter 00, nicht %1"), {Hex(m[7])}));
      }
      PercSetEntry entry;
      for (std::size_t j = 0; j < entry.size(); ++j) {
        if (m[8 + j] > 0x0F) Refuse(at + 8 + j, Arg(Tr("dazur", "%1 ist kein Nibble"), {Hex(m[8 + j])}));
        entry[j] = m[8 + j];
      }
      // Each parameter is a pair of nibbles, so the 12 nibbles hold six parameters. Parameter 2 is
      // read by EntryValue and reported at offset 8 + 4.
      for (std::uint8_t parameter = 0; parameter < entry.size() / 2; ++parameter) {
        CheckRange(at + 8 + 2u * parameter, Arg(Tr("dazur", "PercSet-Parameter %1"), {Hex(parameter)}),
                   PercSetValueRange(parameter), EntryValue(entry, parameter));
      }
      // The section's distance from the first set letter is the set index; part was checked to be
      // below kPercSlots.
      backup.percSets[section - PercSetLetter(0)][part] = entry;
      return;
    }
  }
}

// Calls take(message, offset) for each message of a file, refusing what is not a whole SysEx
// message of data bytes.
template <class Take>
void ForEachMessage(std::span<const std::uint8_t> bytes, Take take) {
  // ReadSyxFile reads one byte past the limit, so an oversized file arrives here with
  // kMaxSyxFileBytes + 1 bytes.
  if (bytes.size() > kMaxSyxFileBytes) Refuse(kMaxSyxFileBytes, Tr("dazur", "die Datei ist größer als 1 MB"));
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t start = pos;
    if (bytes[pos] != sysex::kStart) {
      Refuse(pos, Arg(Tr("dazur", "%1 statt F0 am Anfang einer Nachricht"), {Hex(bytes[pos])}));
    }
    ++pos;
    // Any byte above 7F before the F7, a second F0 included, is refused as not a data byte.
    while (pos < bytes.size() && bytes[pos] != sysex::kEnd) {
      if (bytes[pos] > 0x7F) Refuse(pos, Arg(Tr("dazur", "%1 ist kein Datenbyte"), {Hex(bytes[pos])}));
      ++pos;
    }
    // The scan ran off the end without finding an F7; the offset named is the file's size.
    if (pos == bytes.size()) {
      Refuse(bytes.size(), Arg(Tr("dazur", "die Datei endet in der Nachricht ab Byte %1 (F7 fehlt)"),
                               {std::to_string(start)}));
    }
    ++pos;
    // The span includes both F0 and F7, and start is the message's offset in the file.
    take(bytes.subspan(start, pos - start), start);
  }
}

}  // namespace

void DeviceBackup::SetSystem(const std::array<std::uint8_t, kSystemParameters>& block) {
  std::copy(block.begin(), block.end(), system.begin());
}

void DeviceBackup::SetEffects(const std::array<std::uint8_t, kEffectParameters>& block) {
  std::copy(block.begin(), block.end(), effects.begin());
}

void DeviceBackup::SetPercSet(std::size_t set, const PercSet& table) {
  // at() throws std::out_of_range for a set index of kPercSets or more.
  std::copy(table.begin(), table.end(), percSets.at(set).begin());
}

namespace {
// All or nothing: a system block holding 8 of its 9 values gives nullopt.
template <class Value, std::size_t N>
std::optional<std::array<Value, N>> Whole(const std::array<std::optional<Value>, N>& values) {
  std::array<Value, N> whole{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!values[i]) return std::nullopt;
    whole[i] = *values[i];
  }
  return whole;
}
}  // namespace

std::optional<std::array<std::uint8_t, kSystemParameters>> DeviceBackup::System() const { return Whole(system); }
std::optional<std::array<std::uint8_t, kEffectParameters>> DeviceBackup::Effects() const { return Whole(effects); }
std::optional<PercSet> DeviceBackup::WholePercSet(std::size_t set) const { return Whole(percSets.at(set)); }

// True only when every optional is empty, as in a default-built backup.
bool DeviceBackup::Empty() const { return *this == DeviceBackup{}; }

std::vector<Message> BackupMessages(const DeviceBackup& backup) {
  std::vector<Message> messages;
  for (std::size_t p = 0; p < backup.system.size(); ++p) {
    if (backup.system[p]) messages.push_back(SingleMessage(sysex::kSectionSystem, static_cast<std::uint8_t>(p), *backup.system[p]));
  }
  for (std::size_t i = 0; i < backup.effects.size(); ++i) {
    if (backup.effects[i]) {
      // Effect index i goes out as parameter 0x09 + i, so index 13 becomes 0x16.
      messages.push_back(SingleMessage(sysex::kSectionSound, static_cast<std::uint8_t>(kFirstEffect + i), *backup.effects[i]));
    }
  }
  for (std::size_t part = 1; part <= backup.sounds.size(); ++part) {
    if (const auto& sound = backup.sounds[part - 1]) {
      messages.push_back(Frame({sysex::kSectionSound, static_cast<std::uint8_t>(part), 0x00}, *sound));
    }
  }
  for (std::size_t set = 0; set < backup.percSets.size(); ++set) {
    for (std::size_t slot = 0; slot < kPercSlots; ++slot) {
      if (const auto& entry = backup.percSets[set][slot]) {
        messages.push_back(EntryMessage(static_cast<std::uint8_t>(set), static_cast<std::uint8_t>(slot), *entry));
      }
    }
  }
  return messages;
}

std::vector<std::uint8_t> SyxBytes(const DeviceBackup& backup) {
  std::vector<std::uint8_t> bytes;
  for (const Message& message : BackupMessages(backup)) bytes.insert(bytes.end(), message.begin(), message.end());
  return bytes;
}

// A single bad message throws before anything is returned. Messages are kept verbatim in file
// order, and a later message for the same value overwrites the earlier one in the backup.
SyxContents ParseSyx(std::span<const std::uint8_t> bytes) {
  SyxContents contents;
  ForEachMessage(bytes, [&](std::span<const std::uint8_t> message, std::size_t at) {
    TakeMessage(message, at, contents.backup);
    contents.messages.emplace_back(message.begin(), message.end());
  });
  return contents;
}

DeviceBackup BackupOf(std::span<const Message> messages) {
  DeviceBackup backup;
  // Offset 0 is passed, so any refusal here names a byte relative to its own message.
  for (const Message& message : messages) TakeMessage(message, 0, backup);
  return backup;
}

SyxContents ReadSyxFile(const std::filesystem::path& fileName) {
  // One byte past the limit tells a file at the limit from a larger one.
  const std::vector<std::uint8_t> bytes = ReadFileHead(fileName, kMaxSyxFileBytes + 1);
  try {
    return ParseSyx(bytes);
  } catch (const FileError& error) {
    throw FileError(error.Text(), fileName);  // every file error names its file
  }
}

void WriteSyxFile(const std::filesystem::path& fileName, const DeviceBackup& backup) {
  ReplaceFile(fileName, SyxBytes(backup));
}

// subspan(1) skips byte 0 of the record, the part number, so only the parameters are sent.
Message SoundMessage(int part, const SoundPartRecord& record) {
  return Frame({sysex::kSectionSound, static_cast<std::uint8_t>(part), 0x00},
               std::span<const std::uint8_t>(record).subspan(1));
}

void WriteSoundSyxFile(TDeviceState& state, const std::filesystem::path& fileName, int part) {
  SoundPartRecord& record = state.PartRecord(part);
  // Changes the state's record as well as the file.
  record[0] = static_cast<std::uint8_t>(part);
  ReplaceFile(fileName, SoundMessage(part, record));
}

std::optional<std::string> ReadSoundSyxFile(TDeviceState& state, const std::filesystem::path& fileName, int part) {
  const DeviceBackup backup = ReadSyxFile(fileName).backup;
  const auto& sounds = backup.sounds;
  // at() throws for a part outside 1 .. kPartCount.
  const auto& own = sounds.at(static_cast<std::size_t>(part - 1));
  if (!own) {
    // Finds the first part the file does hold, to name it in the refusal text.
    const auto other = std::find_if(sounds.begin(), sounds.end(), [](const auto& s) { return s.has_value(); });
    if (other == sounds.end()) throw FileError(Tr("dazur", "Die Datei enthält keinen Sound"), fileName);
    return WrongPartText(static_cast<std::uint8_t>(other - sounds.begin() + 1), part);
  }
  // The record is zeroed before byte 0 is set to the part and the parameters are copied in from
  // byte 1, then it replaces the state's record.
  SoundPartRecord record{};
  record[0] = static_cast<std::uint8_t>(part);
  std::copy(own->begin(), own->end(), record.begin() + 1);
  state.PartRecord(part) = record;
  return std::nullopt;
}

std::vector<Message> PercSetMessages(std::uint8_t set, const PercSet& table) {
  std::vector<Message> messages;
  // Every slot becomes a message, since a PercSet has no missing entries.
  for (std::size_t slot = 0; slot < table.size(); ++slot) {
    messages.push_back(EntryMessage(set, static_cast<std::uint8_t>(slot), table[slot]));
  }
  return messages;
}

void WritePercSetSyxFile(const std::filesystem::path& fileName, std::uint8_t set, const PercSet& table) {
  std::vector<std::uint8_t> bytes;
  for (const Message& message : PercSetMessages(set, table)) bytes.insert(bytes.end(), message.begin(), message.end());
  ReplaceFile(fileName, bytes);
}

PercSet ReadPercSetSyxFile(const std::filesystem::path& fileName, std::uint8_t set) {
  const DeviceBackup backup = ReadSyxFile(fileName).backup;
  if (set < kPercSets) {
    if (auto own = backup.WholePercSet(set)) return *own;
  }
  // With set 7 asked for and only set 3 whole in the file, set 3's table is returned. Two whole
  // sets are ambiguous and throw, and no whole set throws too.
  std::optional<PercSet> only;
  for (std::size_t s = 0; s < kPercSets; ++s) {
    if (auto whole = backup.WholePercSet(s)) {
      if (only) {
        throw FileError(Arg(Tr("dazur", "Die Datei enthält kein vollständiges PercSet %1"), {std::to_string(set)}),
                        fileName);
      }
      only = whole;
    }
  }
  if (!only) throw FileError(Tr("dazur", "Die Datei enthält kein vollständiges PercSet"), fileName);
  return *only;
}

}  // namespace dazur::backup
