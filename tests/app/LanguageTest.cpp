// The language of the windows: the desktop's locale as gettext reads it, the setting, --lang.
#include "app/Language.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace dazur {
namespace {

// The four strings are passed to DesktopLanguage in field order; the "nothing set" case gives all
// four as empty strings.
struct LocaleCase {
  const char* what;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* language;
  Language expected;
};

// German results for any de locale and also for C, POSIX and all-empty input; the language part
// must be exactly "de", so dsb_DE gives English.
TEST(LanguageTest, TheDesktopIsGermanForGermanLocalesAndTheCLocaleAndEnglishForAnyOther) {
  constexpr Language de = Language::German, en = Language::English;
  const LocaleCase cases[] = {
      {"nothing set (CI)", "", "", "", "", de},
      {"C", "", "", "C", "", de},
      {"C.UTF-8", "", "", "C.UTF-8", "", de},
      {"POSIX", "", "", "POSIX", "", de},
      {"German", "", "", "de_DE.UTF-8", "", de},
      {"Austrian German with a modifier", "", "", "de_AT.UTF-8@euro", "", de},
      {"the bare language", "", "", "de", "", de},
      {"US English", "", "", "en_US.UTF-8", "", en},
      {"French", "", "", "fr_FR.UTF-8", "", en},
      {"Lower Sorbian in Germany is not German", "", "", "dsb_DE.UTF-8", "", en},
      {"LC_ALL wins over LANG", "en_GB.UTF-8", "", "de_DE.UTF-8", "", en},
      {"LC_ALL=C wins over LANG", "C", "", "en_US.UTF-8", "", de},
      {"LC_MESSAGES wins over LANG", "", "de_CH.UTF-8", "en_US.UTF-8", "", de},
      {"LANGUAGE's first entry decides", "", "", "en_US.UTF-8", "de_DE:en", de},
      {"LANGUAGE over a German locale", "", "", "de_DE.UTF-8", "en_GB:de", en},
      {"an empty LANGUAGE entry says nothing", "", "", "en_US.UTF-8", ":de", de},
      {"LANGUAGE does not count under C", "", "", "C", "en", de},
  };
  // The case name is printed with each failure to tell the cases apart.
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(DesktopLanguage(c.lcAll, c.lcMessages, c.lang, c.language), c.expected) << c.what;
  }
}

// Arguments are the command-line choice (optional), the setting's text and the desktop's language,
// in that order of precedence.
TEST(LanguageTest, TheCommandLineWinsOverTheSettingWhichWinsOverTheDesktop) {
  // A command-line choice wins even against a setting that names the other language.
  EXPECT_EQ(ChooseLanguage(Language::English, "de", Language::German), Language::English);
  EXPECT_EQ(ChooseLanguage(Language::German, "en", Language::English), Language::German);
  EXPECT_EQ(ChooseLanguage(std::nullopt, "en", Language::German), Language::English);
  // Setting names are matched regardless of case.
  EXPECT_EQ(ChooseLanguage(std::nullopt, "DE", Language::English), Language::German) << "any case";
  // Empty, missing ("None") or unknown: automatic.
  for (const char* automatic : {"", "None", "fr", "english"}) {
    // A setting that names no known language leaves the desktop's choice in force, whichever that
    // is.
    EXPECT_EQ(ChooseLanguage(std::nullopt, automatic, Language::English), Language::English) << automatic;
    EXPECT_EQ(ChooseLanguage(std::nullopt, automatic, Language::German), Language::German) << automatic;
  }
  // Only exact two-letter names count: a single letter, a three-letter code, a locale form or a
  // name with a space gives no language.
  for (const char* wrong : {"", "d", "deu", "en_US", "e n"}) EXPECT_FALSE(LanguageNamed(wrong)) << wrong;
}

// The program itself, before any window: --lang is checked and named in --help.
TEST(LanguageTest, TheProgramRefusesAWrongLangAndNamesTheOptionInItsHelp) {
  // Each run starts the real program and waits up to ten seconds. Both output streams are joined
  // before the search, so the expected text may come from either.
  struct Run {
    QStringList arguments;
    int exitCode;
    const char* output;  // in stdout, or stderr for a refusal
  };
  // A bad or missing value after --lang, in either spelling, exits with 2; a valid one lets
  // --version run and exit with 0.
  const Run runs[] = {
      {{"--lang", "fr"}, 2, "--lang takes de or en"},
      {{"--lang"}, 2, "--lang takes de or en"},
      {{"--lang=xx"}, 2, "--lang takes de or en"},
      {{"--lang", "en", "--version"}, 0, "dazur "},
      {{"--lang=de", "--version"}, 0, "dazur "},
      {{"--help"}, 0, "--lang de|en"},
  };
  for (const Run& run : runs) {
    QProcess program;
    program.start(DAZUR_PROGRAM, run.arguments);
    ASSERT_TRUE(program.waitForFinished(10000)) << run.arguments.join(' ').toStdString();
    const QString out = program.readAllStandardOutput() + program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), run.exitCode) << run.arguments.join(' ').toStdString();
    EXPECT_TRUE(out.contains(run.output)) << run.arguments.join(' ').toStdString() << ": " << out.toStdString();
  }
}

}  // namespace
}  // namespace dazur
