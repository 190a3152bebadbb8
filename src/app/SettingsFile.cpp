#include "app/SettingsFile.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace dazur {
namespace {

constexpr const char* kSection = "Settings";

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool IsSectionHeader(const std::string& line, std::string* name) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  if (name) *name = Trim(t.substr(1, t.size() - 2));
  return true;
}

// Section and key names compare without regard to case, as profile files do.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool Writable(const std::filesystem::path& dir) { return !dir.empty() && access(dir.c_str(), W_OK) == 0; }

}  // namespace

std::filesystem::path SettingsFile::Locate(const std::filesystem::path& programDir,
                                           const std::filesystem::path& userConfigDir) {
  if (Writable(programDir)) return programDir / kSettingsFileName;
  return userConfigDir / kSettingsFileName;
}

std::string SettingsFile::ReadSetting(const std::string& key) const {
  std::string section;
  for (const std::string& line : ReadLines(path_)) {
    if (IsSectionHeader(line, &section)) continue;
    if (!SameName(section, kSection)) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
    return Trim(line.substr(eq + 1));
  }
  return "None";
}

void SettingsFile::WriteSetting(const std::string& key, const std::string& value) const {
  std::vector<std::string> lines = ReadLines(path_);
  std::string section;
  bool written = false;
  std::size_t sectionEnd = std::string::npos;  // where a new key of our section would go
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    if (IsSectionHeader(lines[i], &section)) {
      if (SameName(section, kSection)) sectionEnd = i + 1;
      continue;
    }
    if (!SameName(section, kSection)) continue;
    if (!Trim(lines[i]).empty()) sectionEnd = i + 1;
    const auto eq = lines[i].find('=');
    if (eq != std::string::npos && SameName(Trim(lines[i].substr(0, eq)), key)) {
      lines[i] = key + "=" + value;
      written = true;
    }
  }
  if (!written) {
    if (sectionEnd == std::string::npos) {
      lines.push_back(std::string("[") + kSection + "]");
      sectionEnd = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), key + "=" + value);
  }

  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  const std::filesystem::path temp = path_.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ignored);
      throw std::runtime_error("Datei " + path_.string() + " kann nicht geschrieben werden");
    }
  }
  std::error_code renamed;
  std::filesystem::rename(temp, path_, renamed);
  if (renamed) {
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error("Datei " + path_.string() + " kann nicht geschrieben werden");
  }
}

}  // namespace dazur
