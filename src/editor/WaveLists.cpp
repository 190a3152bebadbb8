#include "editor/WaveLists.h"

#include <fstream>
#include <stdexcept>

#include "app/DeviceState.h"

namespace dazur {
namespace {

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

bool FlagSet(const std::string& flags, int flag) {
  return flags.size() > static_cast<std::size_t>(flag) && flags[static_cast<std::size_t>(flag)] == '1';
}

}  // namespace

std::string WaveListFile(int part, const std::string& capabilityFlags) {
  const ListFiles& files = kFiles[part - 1];
  return FlagSet(capabilityFlags, files.flag) ? files.extended : files.basic;
}

std::vector<std::string> ReadTextList(const std::string& fileName) {
  std::ifstream in(fileName);
  if (!in) throw std::runtime_error("Datei " + fileName + " kann nicht geöffnet werden");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ReadWaveList(int part, const std::string& capabilityFlags) {
  if (part == kPercussion) {
    const int sets = FlagSet(capabilityFlags, 0) ? 20 : 10;
    std::vector<std::string> lines;
    for (int n = 0; n < sets; ++n) lines.push_back("Perc.Set " + std::to_string(n));
    return lines;
  }
  return ReadTextList(WaveListFile(part, capabilityFlags));
}

}  // namespace dazur
