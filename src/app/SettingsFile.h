#pragma once
// The settings file "dazur.ini": section "Settings" with the port names, UTF-8 text (a byte order
// mark is skipped and kept). A missing file, section or key reads as "None". A file that exists
// but cannot be read, or holds text of another encoding (UTF-16), also reads as "None", and says
// so once; it is then never overwritten, since its other contents would be lost. Writes change
// only their keys and go through ReplaceFile: a temporary file created exclusively in the same
// folder and renamed into place, so a failed write never destroys the previous file; a link named
// dazur.ini stays a link and its target is written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/SettingValues.h"  // what the values beyond the port names mean

namespace dazur {

inline const char* const kSettingsFileName = "dazur.ini";

class SettingsFile {
 public:
  // Larger files are not read: no settings file of this program comes anywhere near it.
  static constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

  // In the user's configuration folder; beside the program only where a dazur.ini already lies
  // there and the program is not an installed one (a bin folder beside share/dazur): a copy
  // carried about, or the build tree. An installed program never writes into its own folder,
  // however writable it is, and never shares one file between all its users.
  static std::filesystem::path Locate(const std::filesystem::path& programDir,
                                      const std::filesystem::path& userConfigDir);

  struct ReadResult {
    std::vector<std::string> values;    // one per key asked for; "None" when missing or refused
    std::vector<std::string> problems;  // German texts: the file unreadable (once), values refused
  };
  // Reads the file once for all the keys.
  ReadResult ReadSettings(const std::vector<std::string>& keys) const;
  std::string ReadSetting(const std::string& key) const;
  // Whether ports were ever chosen here: the file names either port, or cannot be read (and may).
  // A file that holds nothing of them yet (a new copy's empty dazur.ini) has seen no first start.
  bool HoldsPorts() const;

  // Raise std::runtime_error with a German text when a value is refused (too long, control
  // characters) or the file cannot be read or written; the file is then left as it was.
  void WriteSettings(const std::vector<std::pair<std::string, std::string>>& values) const;
  void WriteSetting(const std::string& key, const std::string& value) const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace dazur
