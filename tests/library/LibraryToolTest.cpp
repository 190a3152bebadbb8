// dazur-library as a shell user meets it, the real program over a library of its own: a file it
// is told to write is never replaced by nothing, what is wrong is said as what it is, a listing
// is one line per entry, and the program's texts come in the program's language.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTemporaryDir>

#include "library/Library.h"
#include "library/LibraryTestData.h"

namespace dazur::library {
namespace {

using test::Named;
using test::SeededSound;

class LibraryToolTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Library filled(File());
    filled.Add(Named(SoundItem(kKick, SeededSound(kKick, 1)), "Kick Hart"));
    // A source as a file manager may name a folder: a line break and a tab in it.
    filled.Add({.item = SoundItem(kSnare, SeededSound(kSnare, 2)), .name = "Snare", .source = "/home/u/new\nfolder/a\tb.dzr",
                .asked = true});
    filled.Add({.item = BackupItem(test::SeededBackup(3)), .name = "Studio", .source = "Gerät", .asked = true});
  }
  std::filesystem::path Path(const std::string& name) const { return std::filesystem::path(dir.path().toStdString()) / name; }
  std::filesystem::path File() const { return Path("library.sqlite"); }

  struct Run {
    int exitCode = -1;
    std::string out, err;
  };
  // The tool to its end, with a configuration folder of the test's own and the given locale.
  Run Tool(const QStringList& arguments, const QString& locale = "C", const std::string& library = {}) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "DAZUR_LIBRARY"}) environment.remove(name);
    environment.insert("LC_ALL", locale);
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    tool.setProcessEnvironment(environment);
    tool.start(DAZUR_LIBRARY_TOOL,
               QStringList{"--library", QString::fromStdString(library.empty() ? File().string() : library)} + arguments);
    Run run;
    if (!tool.waitForFinished(30000)) {
      tool.kill();
      tool.waitForFinished();
      return run;
    }
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = tool.readAllStandardOutput().toStdString();
    run.err = tool.readAllStandardError().toStdString();
    return run;
  }

  QTemporaryDir dir;
};

// The user's backup of yesterday, and an export that finds nothing: the backup stays.
TEST_F(LibraryToolTest, AnExportThatMatchesNothingWritesNothingAndSaysSo) {
  const std::vector<std::uint8_t> good = backup::SyxBytes(test::SeededBackup(9));
  test::WriteBytes(Path("good.syx"), good);
  std::filesystem::create_directory(Path("out"));
  struct Case {
    QStringList arguments;
    const char* says;
  };
  const Case cases[] = {
      {{"export-syx", dir.filePath("good.syx"), "nichtda"}, "no entry matches 'nichtda'; "},
      {{"export-dzr", dir.filePath("out"), "nichtda"}, "no entry matches 'nichtda'; "},
  };
  for (const Case& c : cases) {
    const Run run = Tool(c.arguments);
    const std::string name = c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.exitCode, 1) << name << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << name << ": " << run.err;
  }
  EXPECT_EQ(test::ReadBytes(Path("good.syx")), good);
  EXPECT_TRUE(std::filesystem::is_empty(Path("out")));
  // What does match is still written.
  const Run some = Tool({"export-syx", dir.filePath("good.syx"), "kick"});
  EXPECT_EQ(some.exitCode, 0) << some.err;
  EXPECT_NE(test::ReadBytes(Path("good.syx")), good);
}

TEST_F(LibraryToolTest, WhatIsWrongIsSaidAsWhatItIs) {
  test::WriteBytes(Path("plain.dzr"), {1, 2, 3});
  ASSERT_EQ(mkfifo(Path("fifo.sqlite").c_str(), 0644), 0);
  std::filesystem::create_directory(Path("folder.sqlite"));
  struct Case {
    const char* what;
    QStringList arguments;
    std::string library;  // "": the test's library
    int exitCode;
    std::string says;
    const char* never;  // what was said instead
  };
  const Case cases[] = {
      {"an export into a folder of the system", {"export-syx", "/proc/x.syx"}, {}, 1,
       "Im Ordner /proc können keine Dateien angelegt werden", "nicht gefunden"},
      {"an export into a file where a folder should be", {"export-dzr", dir.filePath("plain.dzr")}, {}, 1,
       Path("plain.dzr").string() + " ist kein Ordner", "nicht gefunden"},
      {"an export into a folder that is not there", {"export-dzr", dir.filePath("none")}, {}, 1,
       "Ordner " + Path("none").string() + " nicht gefunden", "files written"},
      {"a library that is a FIFO", {"list"}, Path("fifo.sqlite").string(), 3, "ist keine gewöhnliche Datei", "I/O"},
      {"a library that is a folder", {"list"}, Path("folder.sqlite").string(), 3, "ist keine gewöhnliche Datei",
       "unable to open"},
      {"an import of a path that is not there", {"import", dir.filePath("missing.dzr")}, {}, 1,
       Path("missing.dzr").string() + ": Datei nicht gefunden", "committed"},
  };
  for (const Case& c : cases) {
    const Run run = Tool(c.arguments, "C", c.library);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << c.what << ": " << run.out << run.err;
    EXPECT_EQ((run.out + run.err).find(c.never), std::string::npos) << c.what << ": " << run.out << run.err;
  }
  EXPECT_EQ(Library(File()).Count(), 3) << "the missing path added nothing";
  // Nothing was made beside what is no library.
  EXPECT_FALSE(std::filesystem::exists(Path("fifo.sqlite-journal")));
  EXPECT_FALSE(std::filesystem::exists(Path("fifo.sqlite-wal")));
  EXPECT_TRUE(std::filesystem::is_empty(Path("folder.sqlite")));
}

TEST_F(LibraryToolTest, AListingIsOneLinePerEntryInTheProgramsLanguage) {
  struct Case {
    const char* what;
    QString locale;
    const char* setting;  // Language= in the user's dazur.ini; nullptr for none
    const char* backupPart;
  };
  const Case cases[] = {
      {"a German desktop", "de_DE.UTF-8", nullptr, "Sicherung"},
      {"an English desktop", "en_US.UTF-8", nullptr, "Backup"},
      {"the C locale", "C", nullptr, "Sicherung"},
      {"English chosen in the settings", "C", "en", "Backup"},
      {"German chosen in the settings", "en_US.UTF-8", "de", "Sicherung"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Path("config"));
    if (c.setting) {
      std::filesystem::create_directories(Path("config") / "dazur");
      const std::string ini = std::string("[Settings]\nLanguage=") + c.setting + "\n";
      test::WriteBytes(Path("config") / "dazur" / "dazur.ini", std::vector<std::uint8_t>(ini.begin(), ini.end()));
    }
    const Run run = Tool({"list"}, c.locale);
    ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.out,
              "1\tKick\tKick Hart\t\t/sounds/Kick Hart.dzr\n"
              "2\tSnare\tSnare\t\t/home/u/new\\nfolder/a\\tb.dzr\n"
              "3\t" + std::string(c.backupPart) + "\tStudio\t\tGerät\n")
        << c.what;
  }
}

}  // namespace
}  // namespace dazur::library
