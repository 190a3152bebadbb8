#pragma once
// The names shown for wave numbers: list files read by bare name from the working directory,
// basic or extended by the capability flags, and the generated perc set names of Percussion.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dazur {

// The file a part's list comes from for the given flags, or empty for Percussion.
std::string WaveListFile(int part, const std::string& capabilityFlags);
// The whole list; raises std::runtime_error "Datei <name> kann nicht geöffnet werden" when the
// file cannot be opened.
std::vector<std::string> ReadWaveList(int part, const std::string& capabilityFlags);
// Where list files are looked for, in this order; the first folder that holds the file is the
// one read. By default only the working folder, where a user's own files win; the program adds
// the user's data folder and the installed share/dazur behind it.
void SetListFolders(std::vector<std::filesystem::path> folders);
const std::vector<std::filesystem::path>& ListFolders();

// A list far longer than any real one: a list file above it is refused, not read.
inline constexpr std::size_t kMaxListFileBytes = 1024 * 1024;
// Plain text, one entry per line, returned as UTF-8; the same error when the file cannot be
// opened. A file that is not valid UTF-8 is taken as Windows-1252, the code page of list files
// written on a German Windows installation. Anything but a regular file (a FIFO would hold the
// window, a link to /dev/zero never end) and a file above kMaxListFileBytes are refused with a
// text naming the file.
std::vector<std::string> ReadTextList(const std::string& fileName);
// The text of a list file as UTF-8: kept when it is valid UTF-8 (a leading byte order mark is
// dropped), otherwise converted from Windows-1252.
std::string ListTextToUtf8(std::string_view bytes);

}  // namespace dazur
