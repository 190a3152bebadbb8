#pragma once
// Sound files (one part's 31-byte record) and percussion set files (the 12 entries of a set, 144
// bytes): raw bytes as held in memory, no header, so files of the original program load here
// and the other way round. With no header, the exact length is all that tells the two kinds
// apart: a file of any other length is refused, never loaded. Parsing is a pure function over the
// bytes; reading takes the whole file before anything is taken over, and writing replaces the
// file only once it is complete.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/DeviceState.h"
#include "app/FileAccess.h"

namespace dazur {

inline constexpr std::size_t kSoundFileSize = 31;
inline constexpr std::size_t kPercSetFileSize = 144;

inline const char* const kPastEndOfFileText = DAZUR_TR_NOOP("dazur", "Versuch hinter dem Dateiende zu lesen");
// A file of another length, a part number no part has, bytes that no sound or set of the device
// holds (sent on, they would break the SysEx frame).
inline const char* const kBadContentText = DAZUR_TR_NOOP("dazur", "Ungültiges Dateiformat");

// The part a sound file is for, 1 .. 5 (its first byte). Raises FileError without the file's
// name for fewer than 31 bytes (kPastEndOfFileText), more, or another first byte (kBadContentText).
int SoundFilePart(std::span<const std::uint8_t> bytes);
// The record a sound file holds: exactly 31 bytes of a part (SoundFilePart), each a 7-bit data
// byte. Raises FileError without the file's name.
SoundPartRecord ParseSoundFile(std::span<const std::uint8_t> bytes);
// The set a percussion set file holds: exactly 144 bytes, each a nibble (0 .. 15). Raises
// FileError without the file's name for fewer bytes (kPastEndOfFileText), more or a byte above
// 15 (kBadContentText).
PercSet ParsePercSet(std::span<const std::uint8_t> bytes);

// "Kann keinen Snare nach Kick laden !!!": the file's part byte and the part it was meant for.
std::string WrongPartText(std::uint8_t filePart, int part);

// Marks the part's record with its part number (byte 0) and writes it as the file.
void WriteSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part);
// Takes the file's record into the part's record when the file holds a sound of that part.
// Returns the refusal text when it holds another part's sound (nothing changed; the part is
// judged before the rest of the record), nullopt when taken over. A file that is no sound file
// or cannot be read raises FileError naming it and changes nothing.
std::optional<std::string> ReadSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part);

void WritePercSetFile(const std::filesystem::path& fileName, const PercSet& set);
// The whole set; a file that is no perc set file or cannot be read raises FileError naming it.
PercSet ReadPercSetFile(const std::filesystem::path& fileName);

}  // namespace dazur
