/*
 * Reads and writes the [Settings] section of the settings file. Each public method reads the file
 * afresh through ReadWhole, which sorts the outcome into missing, read, unreadable or not text,
 * and then looks keys up through settings_text. Reading never throws: a missing file leaves every
 * key at "None" silently, an unreadable one adds a single problem, and a refused value adds one
 * problem per key. Writing checks every value first, refuses to overwrite a file that exists but
 * cannot be read, rebuilds the text key by key and replaces the file as a whole.
 */
#include "app/SettingsFile.h"

#include <cerrno>
#include <span>
#include <stdexcept>

#include "app/FileAccess.h"
#include "app/SettingsText.h"
#include "app/Tr.h"

namespace dazur {
namespace {

constexpr const char* kSection = "Settings";
// What every key that is not found reads as.
constexpr const char* kNone = "None";

enum class FileState { Missing, Read, Unreadable, NotText };

// The file's bytes, as far as they are there to be read as settings.
FileState ReadWhole(const std::filesystem::path& path, std::string& bytes) {
  std::vector<std::uint8_t> raw;
  try {
    // One byte past the limit is asked for, so a file of exactly kMaxFileSize is read and a longer
    // one shows in the size check below.
    raw = ReadFileHead(path, SettingsFile::kMaxFileSize + 1);
  } catch (const FileError& error) {
    // Only ENOENT counts as missing and stays silent; any other error, such as no permission,
    // makes the file unreadable.
    return error.Code() == ENOENT ? FileState::Missing : FileState::Unreadable;
  }
  if (raw.size() > SettingsFile::kMaxFileSize) return FileState::Unreadable;
  bytes.assign(raw.begin(), raw.end());
  // The bytes are kept either way; SplitBody's readable flag alone decides between Read and
  // NotText.
  return settings_text::SplitBody(bytes).readable ? FileState::Read : FileState::NotText;
}

std::string UnreadableText(const std::filesystem::path& path, FileState state) {
  // A file that is not text is named by its file name and its full path; the other failures give
  // the full path only.
  if (state == FileState::NotText) {
    return Arg(Tr("dazur", "%1 nicht lesbar (%2)"), {path.filename().string(), path.string()});
  }
  return Arg(Tr("dazur", "Datei %1 kann nicht gelesen werden"), {path.string()});
}

std::string RefusedText(settings_text::ValueProblem problem, const std::string& key) {
  switch (problem) {
    case settings_text::ValueProblem::TooLong:
      return Arg(Tr("dazur", "Der Portname für %1 ist länger als %2 Zeichen"),
                 {key, std::to_string(settings_text::kMaxValueLength)});
    case settings_text::ValueProblem::ControlCharacter:
      return Arg(Tr("dazur", "Der Portname für %1 enthält Steuerzeichen"), {key});
    case settings_text::ValueProblem::None:
      break;
  }
  // ValueProblem::None gives an empty text.
  return {};
}

// Where an installation puts the program: bin, with the list files in share/dazur beside it.
bool Installed(const std::filesystem::path& programDir) {
  std::error_code error;
  // A failed check counts as not installed.
  return std::filesystem::is_directory(programDir / ".." / "share" / "dazur", error);
}

}  // namespace

std::filesystem::path SettingsFile::Locate(const std::filesystem::path& programDir,
                                           const std::filesystem::path& userConfigDir) {
  std::error_code error;
  const std::filesystem::path beside = programDir / kSettingsFileName;
  // The file beside the program is used only when a folder is given, the folder is not an
  // installation and the file exists there. Otherwise the user's folder is used, whether or not a
  // file exists in it.
  if (!programDir.empty() && !Installed(programDir) && std::filesystem::exists(beside, error)) return beside;
  return userConfigDir / kSettingsFileName;
}

SettingsFile::ReadResult SettingsFile::ReadSettings(const std::vector<std::string>& keys) const {
  ReadResult result;
  // One value per key, in the same order, each "None" until found.
  result.values.assign(keys.size(), kNone);
  std::string bytes;
  switch (const FileState state = ReadWhole(path_, bytes)) {
    case FileState::Missing:
      return result;
    case FileState::Unreadable:
    case FileState::NotText:
      result.problems.push_back(UnreadableText(path_, state));
      return result;
    case FileState::Read:
      break;
  }
  const std::string_view text = settings_text::SplitBody(bytes).text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const settings_text::Lookup found = settings_text::Find(text, kSection, keys[i]);
    // A refused value stays "None" and its problem names the file. The keys are looked up one by
    // one, so one bad value does not hide the others.
    if (found.problem != settings_text::ValueProblem::None) {
      result.problems.push_back(RefusedText(found.problem, keys[i]) + " (" + path_.string() + ")");
    } else if (found.found) {
      result.values[i] = found.value;
    }
  }
  return result;
}

// A single key gives a single value, so front() always has one.
std::string SettingsFile::ReadSetting(const std::string& key) const { return ReadSettings({key}).values.front(); }

bool SettingsFile::HoldsPorts() const {
  std::string bytes;
  // A missing file holds no ports; a file that cannot be read is taken as holding them.
  switch (ReadWhole(path_, bytes)) {
    case FileState::Missing: return false;
    case FileState::Unreadable:
    case FileState::NotText: return true;
    case FileState::Read: break;
  }
  const std::string_view text = settings_text::SplitBody(bytes).text;
  // Either key being present is enough.
  return settings_text::Find(text, kSection, "MidiIn").found || settings_text::Find(text, kSection, "MidiOut").found;
}

void SettingsFile::WriteSettings(const std::vector<std::pair<std::string, std::string>>& values) const {
  for (const auto& [key, value] : values) {
    // All values are checked before the file is touched, so one refused value leaves the file
    // unchanged, even for the good values beside it.
    const settings_text::ValueProblem problem = settings_text::CheckValue(value);
    if (problem != settings_text::ValueProblem::None) {
      throw std::runtime_error(Arg(Tr("dazur", "%1 und wird nicht gespeichert"), {RefusedText(problem, key)}));
    }
  }
  std::string bytes;
  const FileState state = ReadWhole(path_, bytes);
  // A missing file passes this check and is written fresh from empty text.
  if (state == FileState::Unreadable || state == FileState::NotText) {
    // Writing now would replace whatever the file holds besides the port names.
    throw std::runtime_error(
        Arg(Tr("dazur", "%1, die Einstellungen werden nicht gespeichert"), {UnreadableText(path_, state)}));
  }
  const settings_text::Body body = settings_text::SplitBody(bytes);
  std::string text(body.text);
  // Each pair is written into the text left by the one before it.
  for (const auto& [key, value] : values) text = settings_text::WithValue(text, kSection, key, value);
  // body.mark goes back in front, so whatever SplitBody split off the start of the file is written
  // again.
  const std::string written = std::string(body.mark) + text;

  std::error_code ignored;
  // Creates the folder for a first write into the user's folder; a failure here is ignored and
  // shows up as ReplaceFile failing.
  std::filesystem::create_directories(path_.parent_path(), ignored);
  // Through a link to the file it names, by way of a temporary file no one else can have put
  // there, never over a file the user may not write.
  try {
    ReplaceFile(path_, std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
  } catch (const FileError& error) {
    // Turned into the same std::runtime_error as the refusals above, so a caller catches one type
    // carrying the path and the reason.
    throw std::runtime_error(
        Arg(Tr("dazur", "Datei %1 kann nicht geschrieben werden: %2"), {path_.string(), error.Text()}));
  }
}

void SettingsFile::WriteSetting(const std::string& key, const std::string& value) const {
  WriteSettings({{key, value}});
}

}  // namespace dazur
