#pragma once
// Standard .syx files: SysEx messages back to back, nothing else, so that any SysEx tool can send
// one to the device as it is. A file is made only of the message forms the editor itself sends:
//   system parameter pp (00 .. 08)        F0 3F 00 25 44 00 00 pp vv F7
//   effects parameter pp (09 .. 16)       F0 3F 00 25 44 01 00 pp vv F7
//   the sound of part n (1 .. 5)          F0 3F 00 25 44 01 n 00, parameters 00 .. 1D, F7
//   note k (0 .. 11) of perc set s        F0 3F 00 25 44 (50+s) k 00, 12 nibbles, F7
// Parameters the editor neither edits nor reads (effects 00 .. 08, sound 1E and above) are never
// in a file: what the device does with them is unknown. A reader takes these forms in any order
// and any subset, and refuses anything else whole, naming the offset of the first bad byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/DeviceState.h"
#include "app/Tr.h"
#include "editor/SoundParameters.h"

namespace dazur::backup {

inline constexpr std::size_t kPercSets = kPercSetCount;
inline constexpr std::size_t kSystemParameters = 9;   // 00 .. 08
inline constexpr std::size_t kEffectParameters = 14;  // 09 .. 16
// No file of the device comes near this; a larger one is not read at all.
inline constexpr std::size_t kMaxSyxFileBytes = 1024 * 1024;
inline constexpr const char* kBadSyxText = DAZUR_TR_NOOP("dazur", "Ungültige SysEx-Datei");

using Message = std::vector<std::uint8_t>;

// What the device sent, or what a file holds: each value only if it arrived. Nothing is filled
// in, so a file written from it holds exactly what arrived.
struct DeviceBackup {
  std::array<std::optional<std::uint8_t>, kSystemParameters> system;
  std::array<std::optional<std::uint8_t>, kEffectParameters> effects;  // index parameter - 09
  std::array<std::optional<SoundDumpParameters>, kPartCount> sounds;   // index part - 1
  std::array<std::array<std::optional<PercSetEntry>, kPercSlots>, kPercSets> percSets;

  void SetSystem(const std::array<std::uint8_t, kSystemParameters>& block);
  void SetEffects(const std::array<std::uint8_t, kEffectParameters>& block);
  void SetPercSet(std::size_t set, const PercSet& table);
  // The whole block or set, when every value of it is there.
  std::optional<std::array<std::uint8_t, kSystemParameters>> System() const;
  std::optional<std::array<std::uint8_t, kEffectParameters>> Effects() const;
  std::optional<PercSet> WholePercSet(std::size_t set) const;
  bool Empty() const;

  bool operator==(const DeviceBackup&) const = default;
};

// The backup as messages, in the order that restores the device: system 00 .. 08, effects
// 09 .. 16, parts 1 .. 5, sets 0 .. 19 note by note. Only what the backup holds.
std::vector<Message> BackupMessages(const DeviceBackup& backup);
// The same messages back to back: the file's bytes.
std::vector<std::uint8_t> SyxBytes(const DeviceBackup& backup);

struct SyxContents {
  DeviceBackup backup;            // what the messages set, a later message over an earlier one
  std::vector<Message> messages;  // in file order, for sending as they are
};
// A whole file's bytes. Raises FileError "Ungültige SysEx-Datei: Byte <offset>: <why>" for
// anything but the forms above: a foreign or unknown message, a message cut short or too long, a
// data byte above 7F, a nibble above 0F, a value its parameter cannot hold (the ranges of the
// parameter tables: what the windows show as it is), more than kMaxSyxFileBytes.
SyxContents ParseSyx(std::span<const std::uint8_t> bytes);
// What messages of the forms above set (as ParseSyx checked them): for a restore that ended early.
DeviceBackup BackupOf(std::span<const Message> messages);

// Files: read whole before anything is taken, written atomically. Both raise FileError.
SyxContents ReadSyxFile(const std::filesystem::path& fileName);
void WriteSyxFile(const std::filesystem::path& fileName, const DeviceBackup& backup);

// A single sound: its one block write, parameters 00 .. 1D from bytes 1 .. 30 of the record,
// addressed to the part.
Message SoundMessage(int part, const SoundPartRecord& record);
// Marks the part's record with its part number and writes its block write as the file.
void WriteSoundSyxFile(TDeviceState& state, const std::filesystem::path& fileName, int part);
// Takes the part's sound from a .syx (its own file or a backup) into the part's record, byte 0
// the part, bytes 1 .. 30 the file's parameters 00 .. 1D. Returns the refusal text ("Kann keinen
// Snare nach Kick laden !!!") when the file holds only another part's sound, nothing changed;
// nullopt when taken. A file without a sound, a malformed or unreadable one raises FileError.
std::optional<std::string> ReadSoundSyxFile(TDeviceState& state, const std::filesystem::path& fileName, int part);

// A single perc set: its 12 entry messages addressed to set, in note order.
std::vector<Message> PercSetMessages(std::uint8_t set, const PercSet& table);
void WritePercSetSyxFile(const std::filesystem::path& fileName, std::uint8_t set, const PercSet& table);
// The set from a .syx: set s whole when the file holds it (a backup), else the one whole set the
// file holds, whatever its number, as a .dzr set loads into any set. Raises FileError otherwise.
PercSet ReadPercSetSyxFile(const std::filesystem::path& fileName, std::uint8_t set);

}  // namespace dazur::backup
