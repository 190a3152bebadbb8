#include "app/SettingsFile.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/SettingsText.h"

namespace dazur {
namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kNone = "None";

enum class FileState { Missing, Read, Unreadable };

FileState ReadWhole(const std::filesystem::path& path, std::string& text) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return FileState::Missing;
  if (error || !std::filesystem::is_regular_file(status)) return FileState::Unreadable;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > SettingsFile::kMaxFileSize) return FileState::Unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileState::Unreadable;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return FileState::Unreadable;
  text = std::move(contents).str();
  return FileState::Read;
}

std::string UnreadableText(const std::filesystem::path& path) {
  return "Datei " + path.string() + " kann nicht gelesen werden";
}

std::string RefusedText(settings_text::ValueProblem problem, const std::string& key) {
  switch (problem) {
    case settings_text::ValueProblem::TooLong:
      return "Der Portname für " + key + " ist länger als " + std::to_string(settings_text::kMaxValueLength) +
             " Zeichen";
    case settings_text::ValueProblem::ControlCharacter:
      return "Der Portname für " + key + " enthält Steuerzeichen";
    case settings_text::ValueProblem::None:
      break;
  }
  return {};
}

bool Writable(const std::filesystem::path& dir) { return !dir.empty() && access(dir.c_str(), W_OK) == 0; }

}  // namespace

std::filesystem::path SettingsFile::Locate(const std::filesystem::path& programDir,
                                           const std::filesystem::path& userConfigDir) {
  if (Writable(programDir)) return programDir / kSettingsFileName;
  return userConfigDir / kSettingsFileName;
}

SettingsFile::ReadResult SettingsFile::ReadSettings(const std::vector<std::string>& keys) const {
  ReadResult result;
  result.values.assign(keys.size(), kNone);
  std::string text;
  switch (ReadWhole(path_, text)) {
    case FileState::Missing:
      return result;
    case FileState::Unreadable:
      result.problems.push_back(UnreadableText(path_));
      return result;
    case FileState::Read:
      break;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const settings_text::Lookup found = settings_text::Find(text, kSection, keys[i]);
    if (found.problem != settings_text::ValueProblem::None) {
      result.problems.push_back(RefusedText(found.problem, keys[i]) + " (" + path_.string() + ")");
    } else if (found.found) {
      result.values[i] = found.value;
    }
  }
  return result;
}

std::string SettingsFile::ReadSetting(const std::string& key) const { return ReadSettings({key}).values.front(); }

void SettingsFile::WriteSettings(const std::vector<std::pair<std::string, std::string>>& values) const {
  for (const auto& [key, value] : values) {
    const settings_text::ValueProblem problem = settings_text::CheckValue(value);
    if (problem != settings_text::ValueProblem::None) {
      throw std::runtime_error(RefusedText(problem, key) + " und wird nicht gespeichert");
    }
  }
  std::string text;
  if (ReadWhole(path_, text) == FileState::Unreadable) {
    // Writing now would replace whatever the file holds besides the port names.
    throw std::runtime_error(UnreadableText(path_) + ", die Einstellungen werden nicht gespeichert");
  }
  for (const auto& [key, value] : values) text = settings_text::WithValue(text, kSection, key, value);

  const std::string failed = "Datei " + path_.string() + " kann nicht geschrieben werden";
  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  const std::filesystem::path temp = path_.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ignored);
      throw std::runtime_error(failed);
    }
  }
  // The file keeps the permissions it had.
  std::error_code noStatus;
  const std::filesystem::file_status previous = std::filesystem::status(path_, noStatus);
  if (!noStatus) std::filesystem::permissions(temp, previous.permissions(), ignored);
  std::error_code renamed;
  std::filesystem::rename(temp, path_, renamed);
  if (renamed) {
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error(failed);
  }
}

void SettingsFile::WriteSetting(const std::string& key, const std::string& value) const {
  WriteSettings({{key, value}});
}

}  // namespace dazur
