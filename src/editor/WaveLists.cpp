/*
 * Maps a part and the device's capability flags to the names of its wave numbers and reads them.
 * For the numbered parts a list file is looked up along a folder list and read with a size limit.
 * It is then turned into UTF-8 and split into lines. Percussion gets generated perc set names and
 * reads no file. Folders() is the state shared by SetListFolders, ListFolders and Locate. kFiles
 * gives each part its basic and extended file, and one character of the flag string picks between
 * them.
 */
#include "editor/WaveLists.h"

#include <sstream>
#include <stdexcept>

#include "app/DeviceState.h"
#include "app/FileAccess.h"
#include "app/Tr.h"
#include "app/Utf8.h"

namespace dazur {
namespace {

// One row per part, indexed by part - 1; flag is the position of the character in the capability
// string that is tested.
struct ListFiles {
  const char* basic;
  const char* extended;
  int flag;  // which capability flag picks the extended list (0 for flag 1, 1 for flag 2)
};
constexpr ListFiles kFiles[] = {
    {"WaveKick", "WaveKickExt", 0}, {"WaveSnare", "WaveSnareExt", 0}, {"WaveHihat", "WaveHihatExt", 0},
    {"", "", 0},  // Percussion: perc set names, no file
    {"WaveBass", "WaveBassExt", 1},
};

// Windows-1252 bytes 0x80 .. 0x9F; the five unassigned ones stay the control characters they
// name in Latin-1, as Windows converts them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char16_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::vector<std::filesystem::path>& Folders() {
  // Starts as one empty path, which Locate reads as "the bare name, relative to the working
  // folder".
  static std::vector<std::filesystem::path> folders{""};
  return folders;
}

// The first folder's copy of the file; the bare name (the working folder's) when none has it, so
// the error names the file as it always did.
std::filesystem::path Locate(const std::string& fileName) {
  for (const std::filesystem::path& folder : Folders()) {
    // An empty folder entry stands for the working folder, so the name is used unchanged.
    const std::filesystem::path candidate = folder.empty() ? std::filesystem::path(fileName) : folder / fileName;
    std::error_code error;
    // symlink_status counts a link as present even when its target is not, so the link itself is
    // what gets read and refused later. A folder whose check fails is skipped.
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error)) && !error) return candidate;
  }
  return fileName;
}

bool FlagSet(const std::string& flags, int flag) {
  // A flag string too short to hold the position counts as not set; for example flags "01" set
  // flag 1 but not flag 0.
  return flags.size() > static_cast<std::size_t>(flag) && flags[static_cast<std::size_t>(flag)] == '1';
}

}  // namespace

void SetListFolders(std::vector<std::filesystem::path> folders) {
  // An empty list is replaced by the single empty path, so the working folder is still searched.
  if (folders.empty()) folders.emplace_back();
  Folders() = std::move(folders);
}

const std::vector<std::filesystem::path>& ListFolders() { return Folders(); }

std::string WaveListFile(int part, const std::string& capabilityFlags) {
  // part counts from 1 and must be 1 .. 5 to stay inside kFiles; Percussion's row yields an empty
  // name either way.
  const ListFiles& files = kFiles[part - 1];
  return FlagSet(capabilityFlags, files.flag) ? files.extended : files.basic;
}

std::string ListTextToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    // Valid UTF-8 is returned as it is, apart from the three-byte byte order mark at the start.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return std::string(bytes);
  }
  std::string text;
  // Every byte of 0x80 or above grows to two or three UTF-8 bytes, so room is reserved beyond the
  // input size.
  text.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Outside 0x80 .. 0x9F, Windows-1252 agrees with Latin-1, so the byte is its own code point;
    // for example 0xE4 becomes U+00E4, written as C3 A4.
    AppendUtf8(text, byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char16_t{byte});
  }
  return text;
}

std::vector<std::string> ReadTextList(const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  try {
    // One byte past the limit is asked for, so a file of exactly kMaxListFileBytes passes while a
    // longer one shows itself as too large without being read whole.
    bytes = ReadFileHead(Locate(fileName), kMaxListFileBytes + 1);
  } catch (const FileError& error) {
    // The error's text picks the message: the not-a-regular-file text gives its own message, and
    // any other failure gives "cannot be opened".
    if (error.Text() == Tr("dazur", kNotARegularFileText)) {
      throw std::runtime_error(Arg(Tr("dazur", "Datei %1 ist keine gewöhnliche Datei"), {fileName}));
    }
    throw std::runtime_error(Arg(Tr("dazur", "Datei %1 kann nicht geöffnet werden"), {fileName}));
  }
  if (bytes.size() > kMaxListFileBytes) {
    throw std::runtime_error(Arg(Tr("dazur", "Datei %1 ist größer als 1 MB"), {fileName}));
  }
  std::istringstream in(ListTextToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Lines ending in CR LF lose the CR; getline already drops the LF and returns a last line that
    // has no newline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ReadWaveList(int part, const std::string& capabilityFlags) {
  if (part == kPercussion) {
    // Flag 0 doubles the perc sets from 10 to 20; they are named from "Perc.Set 0" upward.
    const int sets = FlagSet(capabilityFlags, 0) ? 20 : 10;
    std::vector<std::string> lines;
    for (int n = 0; n < sets; ++n) lines.push_back(Arg(Tr("dazur", "Perc.Set %1"), {std::to_string(n)}));
    return lines;
  }
  return ReadTextList(WaveListFile(part, capabilityFlags));
}

}  // namespace dazur
