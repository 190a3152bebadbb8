#pragma once
// The names shown for wave numbers: list files read by bare name from the working directory,
// basic or extended by the capability flags, and the generated perc set names of Percussion.
#include <string>
#include <vector>

namespace dazur {

// The file a part's list comes from for the given flags, or empty for Percussion.
std::string WaveListFile(int part, const std::string& capabilityFlags);
// The whole list; raises std::runtime_error "Datei <name> kann nicht geöffnet werden" when the
// file cannot be opened.
std::vector<std::string> ReadWaveList(int part, const std::string& capabilityFlags);
// Plain text, one entry per line; the same error when the file cannot be opened.
std::vector<std::string> ReadTextList(const std::string& fileName);

}  // namespace dazur
