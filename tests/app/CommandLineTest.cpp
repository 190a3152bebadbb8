// The command line: the real program refuses what it does not know with its usage, its help names
// every place it reads from, and a sound or perc set file named on it is opened in the running
// windows as their own open buttons open one.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <functional>

#include "app/ErrorGuard.h"
#include "backup/SyxFile.h"
#include "library/LibraryTestData.h"
#include "settings/TfrmPercSet.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;
using test::SeededSet;
using test::SeededSound;

TEST(CommandLineTest, TheProgramRefusesWhatItDoesNotKnowWithItsUsageAndStatusTwo) {
  struct Run {
    QStringList arguments;
    int exitCode;
    QStringList says;  // each in stdout or stderr
  };
  const Run runs[] = {
      {{"--bogus"}, 2, {"unknown option '--bogus'", "usage: dazur"}},
      {{"-x"}, 2, {"unknown option '-x'", "usage: dazur"}},
      {{"--lang", "en", "--bogus"}, 2, {"unknown option '--bogus'"}},
      {{"notes.txt"}, 2, {"'notes.txt' is no sound or perc set file", "usage: dazur"}},
      {{"a.dzr", "b.dzr"}, 2, {"one file at most", "usage: dazur"}},
      {{"--", "--version"}, 2, {"'--version' is no sound or perc set file"}},
      // Qt's own options are Qt's; the help ends the program before Qt sees them.
      {{"-style", "fusion", "--help"}, 0, {"usage: dazur"}},
      // All three folders the list files are looked for in, and the file argument.
      {{"--help"}, 0, {"working\nfolder", "~/.local/share/dazur", "../share/dazur", "/usr/share/dazur", "FILE"}},
  };
  for (const Run& run : runs) {
    const std::string name = run.arguments.join(' ').toStdString();
    QProcess program;
    program.start(DAZUR_PROGRAM, run.arguments);
    if (!program.waitForFinished(10000)) {
      program.kill();
      program.waitForFinished();
      ADD_FAILURE() << name << ": still running; the argument was ignored";
      continue;
    }
    const QString out = program.readAllStandardOutput() + program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), run.exitCode) << name << ": " << out.toStdString();
    for (const QString& said : run.says) EXPECT_TRUE(out.contains(said)) << name << ": " << out.toStdString();
  }
}

class OpenNamedFileTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    previousLibrary = qgetenv("DAZUR_LIBRARY");
    qputenv("DAZUR_LIBRARY", folder.filePath("library.sqlite").toLocal8Bit());
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    qputenv("DAZUR_LIBRARY", previousLibrary);
  }
  std::filesystem::path File(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / name;
    test::WriteBytes(file, bytes);
    return file;
  }
  QByteArray previousLibrary;
};

TEST_F(OpenNamedFileTest, ASoundOrASetIsOpenedAsTheOpenButtonsDoAnythingElseIsSaid) {
  const SoundPartRecord snare = SeededSound(kSnare, 4);
  const PercSet set = SeededSet(5);
  Bytes block = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, kSnare, 0x00};
  block.insert(block.end(), snare.begin() + 1, snare.end());
  block.push_back(0xF7);
  std::vector<Bytes> entries;
  for (std::uint8_t note = 0; note < 12; ++note) {
    Bytes entry = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x57, note, 0x00};
    entry.insert(entry.end(), set[note].begin(), set[note].end());
    entry.push_back(0xF7);
    entries.push_back(entry);
  }
  struct Case {
    const char* what;
    std::string name;
    Bytes bytes;
    std::vector<Bytes> sent;
    const char* history;  // the new entry's name; nullptr for none
    const char* error;    // in the error box's text; nullptr for none
    std::function<bool(const TDeviceState&)> shows;
  };
  auto snareShown = [&](const TDeviceState& s) { return s.CurrentPart == kSnare && s.PartRecord(kSnare) == snare; };
  auto setShown = [&](const TDeviceState& s) { return s.CurrentPart == kKick && s.PercSetTable == set; };
  auto unchanged = [](const TDeviceState& s) { return s.CurrentPart == kKick && s.PercSetTable == PercSet{}; };
  const Case cases[] = {
      {"a Snare sound, the Kick part shown", "Snare Weich.dzr", Bytes(snare.begin(), snare.end()), {block},
       "Snare: Datei geladen", nullptr, snareShown},
      {"a sound in a .syx file", "snare.syx", Bytes(backup::SoundMessage(kSnare, snare)), {block},
       "Snare: Datei geladen", nullptr, snareShown},
      {"a perc set, to the set the perc set window shows", "Set.dzr", library::PercSetItem(set).content, entries,
       "PercSet 7: Datei geladen", nullptr, setShown},
      {"a backup", "studio.syx", backup::SyxBytes(test::SeededBackup(6)), {}, nullptr,
       "studio.syx ist weder ein Sound noch ein Perc.Set", unchanged},
      {"a file cut short", "kurz.dzr", Bytes(5, 1), {}, nullptr, "Ungültiges Dateiformat", unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state = TDeviceState{};
    OpenConnected();
    static_cast<TfrmPercSet*>(app->WindowOf(Window::PercSet))->slbPercSetChange(7);
    backend->ClearSent();
    errors.clear();
    const std::size_t entriesBefore = window->Edits().history().Size();
    const std::filesystem::path file = File(c.name, c.bytes);
    RunGuarded([&] { OpenNamedFile(*app, file); });
    EXPECT_EQ(Sent(), c.sent);
    if (c.history) {
      ASSERT_EQ(window->Edits().history().Size(), entriesBefore + 1);
      EXPECT_EQ(EntryName(window->Edits().history().At(entriesBefore)), c.history);
      EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
      // Kept in the library like any file loaded, named after the file.
      EXPECT_EQ(app->Library().Store().Select({.text = file.stem().string()}).count, 1);
    } else {
      EXPECT_EQ(window->Edits().history().Size(), entriesBefore);
      ASSERT_EQ(errors.size(), 1);
      EXPECT_TRUE(errors.front().contains(c.error)) << errors.front().toStdString();
    }
    EXPECT_TRUE(c.shows(state));
  }
}

}  // namespace
}  // namespace dazur
