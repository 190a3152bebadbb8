#pragma once
// The language of the windows: German, the language the program's texts are written in, or
// English. Chosen once at start, before any window is built: `--lang de|en` first, then the
// settings file's "Language=de|en", then the desktop's locale.
#include <optional>
#include <string_view>

namespace dazur {

enum class Language { German, English };

// "de" or "en" (in any case); nothing for any other text.
std::optional<Language> LanguageNamed(std::string_view name);

// The desktop's language from its locale variables, read as gettext reads them: the first set of
// LC_ALL, LC_MESSAGES and LANG names the locale. No locale, C or POSIX is German, the program's
// own texts; otherwise the first entry of LANGUAGE, where set, or the locale's language decides,
// and every language but German is English.
Language DesktopLanguage(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                         std::string_view language);
// The same from this process's environment.
Language DesktopLanguage();

// The command line wins over the setting ("de", "en"; empty, "None" or anything else means
// automatic), which wins over the desktop.
Language ChooseLanguage(std::optional<Language> commandLine, std::string_view setting, Language desktop);

// Installs on the application the program's English translation (German needs none) and Qt's
// own for its dialogs and message box buttons, where the system has them. Returns false when the
// program's translation could not be loaded: the windows then stay German.
bool InstallTranslators(Language language);
// Takes back what InstallTranslators put on the application: the source texts show again.
void RemoveTranslators();

// For a command-line tool beside the program: the program's language as the program chooses it
// without --lang, from the settings file it reads (dazur.ini beside the tool, else in the user's
// configuration folder) and the desktop, installed as above.
bool InstallToolTranslators();

}  // namespace dazur
