/*
 * Checks and converts the raw bytes of sound and percussion set files. The pure parsers throw
 * FileError without a name, and the read functions run them through Naming so that the error names
 * the file. The write functions hand complete byte blocks to ReplaceFile.
 */
#include "editor/SoundFiles.h"

#include <algorithm>

namespace dazur {
namespace {

// "Kick" .. "Bass" for 1 .. 5, empty for any other byte.
std::string PartName(int part) {
  static const char* const kNames[] = {"Kick", "Snare", "Hihat", "Percussion", "Bass"};
  return part >= kKick && part <= kBass ? kNames[part - 1] : "";
}

void CheckLength(std::span<const std::uint8_t> bytes, std::size_t length) {
  // A short file is reported as reading past the end, a long one as bad content.
  if (bytes.size() < length) throw FileError(Tr("dazur", kPastEndOfFileText));
  if (bytes.size() > length) throw FileError(Tr("dazur", kBadContentText));
}

// Runs a parser over a file's bytes; its refusal then names the file.
template <typename Parse>
auto Naming(const std::filesystem::path& fileName, Parse parse) {
  try {
    return parse();
  } catch (const FileError& error) {
    // The text and code are kept; only the file name is added.
    throw FileError(error.Text(), fileName, error.Code());
  }
}

}  // namespace

int SoundFilePart(std::span<const std::uint8_t> bytes) {
  CheckLength(bytes, kSoundFileSize);
  if (bytes[0] < kKick || bytes[0] > kBass) throw FileError(Tr("dazur", kBadContentText));
  return bytes[0];
}

SoundPartRecord ParseSoundFile(std::span<const std::uint8_t> bytes) {
  // Length and part are checked first, so a wrong length is reported as such even when the bytes
  // are also bad.
  SoundFilePart(bytes);
  if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > 0x7F; })) {
    throw FileError(Tr("dazur", kBadContentText));
  }
  SoundPartRecord record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return record;
}

PercSet ParsePercSet(std::span<const std::uint8_t> bytes) {
  CheckLength(bytes, kPercSetFileSize);
  if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > 0x0F; })) {
    throw FileError(Tr("dazur", kBadContentText));
  }
  PercSet set{};
  // Slot s takes the entry-sized run that starts at s times the entry size; WritePercSetFile
  // writes the entries in the same order.
  for (std::size_t slot = 0; slot < set.size(); ++slot) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(slot * set[slot].size()), set[slot].size(),
                set[slot].begin());
  }
  return set;
}

std::string WrongPartText(std::uint8_t filePart, int part) {
  return Arg(Tr("dazur", "Kann keinen %1 nach %2 laden !!!"), {PartName(filePart), PartName(part)});
}

void WriteSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part) {
  SoundPartRecord& record = state.PartRecord(part);
  // This stamps the state's own record before the write.
  record[0] = static_cast<std::uint8_t>(part);
  ReplaceFile(fileName, record);
}

std::optional<std::string> ReadSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part) {
  // One byte more than a sound file has, so that a longer file is seen as what it is.
  const std::vector<std::uint8_t> bytes = ReadFileHead(fileName, kSoundFileSize + 1);
  const int filePart = Naming(fileName, [&] { return SoundFilePart(bytes); });
  // The part is checked before the 7-bit test, so another part's file is refused with this text
  // even if its bytes are bad.
  if (filePart != part) return WrongPartText(static_cast<std::uint8_t>(filePart), part);
  state.PartRecord(part) = Naming(fileName, [&] { return ParseSoundFile(bytes); });
  return std::nullopt;
}

void WritePercSetFile(const std::filesystem::path& fileName, const PercSet& set) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPercSetFileSize);
  for (const PercSetEntry& entry : set) bytes.insert(bytes.end(), entry.begin(), entry.end());
  ReplaceFile(fileName, bytes);
}

PercSet ReadPercSetFile(const std::filesystem::path& fileName) {
  const std::vector<std::uint8_t> bytes = ReadFileHead(fileName, kPercSetFileSize + 1);
  return Naming(fileName, [&] { return ParsePercSet(bytes); });
}

}  // namespace dazur
