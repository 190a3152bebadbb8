#pragma once
// The settings file "dazur.ini": section "Settings" with the port names. A missing file, section
// or key reads as "None". Writes go to a temporary file in the same folder and are renamed into
// place, so a failed write never destroys the previous file.
#include <filesystem>
#include <string>

namespace dazur {

inline const char* const kSettingsFileName = "dazur.ini";

class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Beside the program when its folder is writable, else in the user's configuration folder.
  static std::filesystem::path Locate(const std::filesystem::path& programDir,
                                      const std::filesystem::path& userConfigDir);

  std::string ReadSetting(const std::string& key) const;
  // Raises std::runtime_error with a German text when the file cannot be written.
  void WriteSetting(const std::string& key, const std::string& value) const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace dazur
