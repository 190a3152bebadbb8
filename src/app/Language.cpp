/*
 * Picks the language of the windows and puts the matching Qt translators on the application.
 * DesktopLanguage reads the locale variables, ChooseLanguage ranks command line over setting over
 * desktop, and InstallTranslators loads Qt's own translation plus, for English only, the program's
 * translation from resources. Every translator that loads is recorded in one list, so
 * RemoveTranslators can take back exactly those. InstallToolTranslators runs the same choice for a
 * tool, with no command line and with the settings file found beside the tool or in the user's
 * configuration folder.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/SettingsFile.h"

namespace dazur {
namespace {

// "de" of "de_AT.UTF-8@euro".
std::string_view LanguageCode(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

// An unset variable reads as empty, which DesktopLanguage treats the same as not set.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A function-local static, so the list exists before the first install and RemoveTranslators finds
// every translator installed so far.
std::vector<QTranslator*>& Installed() {
  static std::vector<QTranslator*> installed;
  return installed;
}

// Loads a translation and puts it on the application, which then owns it.
bool InstallTranslator(const QString& name, const QString& folder) {
  // The application is the parent, so a translator never removed goes with it; one that fails to
  // load is deleted at once and never installed or recorded.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(name, folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  Installed().push_back(translator);
  return true;
}

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  // Exactly two characters, compared in lower case: "DE" gives German, while "deu" and "" give
  // nothing.
  auto is = [name](std::string_view code) {
    return name.size() == 2 && std::tolower(static_cast<unsigned char>(name[0])) == code[0] &&
           std::tolower(static_cast<unsigned char>(name[1])) == code[1];
  };
  if (is("de")) return Language::German;
  if (is("en")) return Language::English;
  return std::nullopt;
}

Language DesktopLanguage(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                         std::string_view language) {
  // LC_ALL wins over LC_MESSAGES, which wins over LANG; for example, empty LC_ALL and LC_MESSAGES
  // "de_AT.UTF-8@euro" give the code "de".
  const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  const std::string_view code = LanguageCode(locale);
  // This returns before LANGUAGE is read, so LANGUAGE=en does not change a C locale.
  if (code.empty() || code == "C" || code == "POSIX") return Language::German;
  // gettext's list of languages in order of preference; an empty entry says nothing.
  std::string_view chosen = code;
  // For example, LANGUAGE "::en_GB:de" skips two empty entries and chooses "en", so English wins
  // even under a de_DE locale; if every entry is empty, the locale's code stays.
  while (!language.empty()) {
    const std::size_t colon = language.find(':');
    const std::string_view entry = language.substr(0, colon);
    if (!entry.empty()) {
      chosen = LanguageCode(entry);
      break;
    }
    // An entry without a colon is the last one, so language becomes empty and the loop ends.
    language = colon == std::string_view::npos ? std::string_view() : language.substr(colon + 1);
  }
  return chosen == "de" ? Language::German : Language::English;
}

Language DesktopLanguage() {
  return DesktopLanguage(Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG"), Env("LANGUAGE"));
}

Language ChooseLanguage(std::optional<Language> commandLine, std::string_view setting, Language desktop) {
  if (commandLine) return *commandLine;
  if (const std::optional<Language> set = LanguageNamed(setting)) return *set;
  return desktop;
}

bool InstallTranslators(Language language) {
  const bool german = language == Language::German;
  // The result is ignored: without Qt's translation only the dialogs stay untranslated, and German
  // then reports success.
  InstallTranslator(german ? QStringLiteral("qtbase_de") : QStringLiteral("qtbase_en"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (german) return true;
  return InstallTranslator(QStringLiteral("dazur_en"), QStringLiteral(":/i18n"));
}

void RemoveTranslators() {
  // The list is cleared afterwards, so a second call does nothing and a later InstallTranslators
  // starts from an empty list.
  for (QTranslator* translator : Installed()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  Installed().clear();
}

bool InstallToolTranslators() {
  const std::filesystem::path beside =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / kSettingsFileName;
  const std::filesystem::path user =
      std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString()) /
      kSettingsFileName;
  std::error_code error;
  // Unlike SettingsFile::Locate, no installation folder is checked here; a failed check counts as
  // no file beside the tool, and the user's folder is used.
  const SettingsFile settings(std::filesystem::is_regular_file(beside, error) ? beside : user);
  return InstallTranslators(ChooseLanguage(std::nullopt, settings.ReadSetting("Language"), DesktopLanguage()));
}

}  // namespace dazur
