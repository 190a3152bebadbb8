#pragma once
// Sound files (one part's 31-byte record) and percussion set files (the 12 entries of a set, 144
// bytes): raw bytes as held in memory, no header, so files of the original program load here
// and the other way round. Parsing is a pure function over the bytes; reading takes the whole
// file before anything is taken over, and writing replaces the file only once it is complete.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DeviceState.h"

namespace dazur {

inline constexpr std::size_t kSoundFileSize = 31;
inline constexpr std::size_t kPercSetFileSize = 144;

// A file access that failed, with the German text the user sees.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline const char* const kPastEndOfFileText = "Versuch hinter dem Dateiende zu lesen";
// Bytes that no sound or set of the device holds: sent on, they would break the SysEx frame.
inline const char* const kBadContentText = "Ungültiges Dateiformat";
// The text for an operating system error number: "Datei nicht gefunden", "Dateizugriff
// verweigert", "Zu wenig Speicherplatz", ... otherwise "E/A-Fehler <n>".
std::string FileErrorText(int error);

// At most limit bytes from the start of the file; raises FileError.
std::vector<std::uint8_t> ReadFileHead(const std::filesystem::path& fileName, std::size_t limit);
// Writes a temporary file beside the target, flushes it to disk and renames it over the target:
// on any error the previous file is left as it was. Raises FileError.
void ReplaceFile(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes);

// The record a sound file holds: its first 31 bytes, each a 7-bit data byte. Raises FileError
// for fewer bytes (kPastEndOfFileText) or a byte above 0x7F (kBadContentText).
SoundPartRecord ParseSoundFile(std::span<const std::uint8_t> bytes);
// The set a percussion set file holds: its first 144 bytes, each a nibble (0 .. 15). Raises
// FileError for fewer bytes (kPastEndOfFileText) or a byte above 15 (kBadContentText).
PercSet ParsePercSet(std::span<const std::uint8_t> bytes);

// "Kann keinen Snare nach Kick laden !!!": the file's part byte and the part it was meant for.
std::string WrongPartText(std::uint8_t filePart, int part);

// Marks the part's record with its part number (byte 0) and writes it as the file.
void WriteSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part);
// Takes the file's record into the part's record when the file holds a sound of that part.
// Returns the refusal text when it holds another part's sound (nothing changed), nullopt when
// taken over. A short, malformed or unreadable file raises FileError and changes nothing.
std::optional<std::string> ReadSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part);

void WritePercSetFile(const std::filesystem::path& fileName, const PercSet& set);
// The whole set; a short, malformed or unreadable file raises FileError.
PercSet ReadPercSetFile(const std::filesystem::path& fileName);

}  // namespace dazur
