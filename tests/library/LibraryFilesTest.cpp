// Files into and out of the library: a folder of good, duplicate and broken files, an import
// cancelled or failing midway, and an export that imports again as the same entries.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "editor/SoundFiles.h"
#include "library/LibraryFiles.h"
#include "library/LibraryTestData.h"
#include "library/Sqlite.h"

namespace dazur::library {
namespace {

using test::SeededSet;
using test::SeededSound;
using test::WriteBytes;

// A .dzr file holds the record's bytes as they are, so its content is the record copied byte by
// byte.
std::vector<std::uint8_t> Bytes(const SoundPartRecord& r) { return {r.begin(), r.end()}; }
// A perc set's file bytes are the content its library item stores.
std::vector<std::uint8_t> Bytes(const PercSet& set) { return PercSetItem(set).content; }
// Joins the messages end to end into one .syx file body.
std::vector<std::uint8_t> Syx(const std::vector<backup::Message>& messages) {
  std::vector<std::uint8_t> bytes;
  for (const auto& m : messages) bytes.insert(bytes.end(), m.begin(), m.end());
  return bytes;
}

class LibraryFilesTest : public testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const {
    return std::filesystem::path(dir.path().toStdString()) / name;
  }
  // Runs Step until it returns false, then takes the report.
  ImportReport Import(std::vector<std::filesystem::path> paths) {
    LibraryImport import(library, std::move(paths));
    while (import.Step()) {
    }
    return import.Report();
  }
  // Matches refusals by file name only. A file that was not refused gives "(not refused)", so a
  // failed check shows that text.
  std::string Reason(const ImportReport& report, const std::string& file) {
    for (const FileRefusal& r : report.refused) {
      if (std::filesystem::path(r.file).filename() == file) return r.reason;
    }
    return "(not refused)";
  }

  QTemporaryDir dir;
  // Declared after dir, so the temporary folder exists before Path is used here.
  Library library{Path("library.sqlite")};
};

TEST_F(LibraryFilesTest, AFolderOfGoodDuplicateAndBrokenFiles) {
  const std::filesystem::path in = Path("in");
  WriteBytes(in / "kick.dzr", Bytes(SeededSound(kKick, 1)));
  // The same bytes under another name, with an upper-case .DZR ending: counted as known, and its
  // name becomes a tag on the first entry.
  WriteBytes(in / "sub" / "kick copy.DZR", Bytes(SeededSound(kKick, 1)));  // the same sound again
  WriteBytes(in / "sub" / "set.dzr", Bytes(SeededSet(2)));
  WriteBytes(in / "sub" / "deeper" / "bass.syx", Syx({backup::SoundMessage(kBass, SeededSound(kBass, 3))}));
  std::vector<backup::Message> two = {backup::SoundMessage(kKick, SeededSound(kKick, 4)),
                                      backup::SoundMessage(kSnare, SeededSound(kSnare, 5))};
  // two.syx holds two sounds and a perc set's messages. Each becomes its own entry, named from the
  // file stem and the part.
  for (const auto& m : backup::PercSetMessages(3, SeededSet(6))) two.push_back(m);
  WriteBytes(in / "two.syx", Syx(two));
  WriteBytes(in / "studio.syx", backup::SyxBytes(test::SeededBackup(7)));
  // Twenty bytes, too few for a sound.
  WriteBytes(in / "short.dzr", std::vector<std::uint8_t>(20, 1));
  std::vector<std::uint8_t> high = Bytes(SeededSound(kHihat, 8));
  high[9] = 0x80;  // no data byte: it would break the frame
  WriteBytes(in / "high.dzr", high);
  WriteBytes(in / "noise.syx", {0x12, 0x34});
  auto partial = backup::PercSetMessages(2, SeededSet(9));
  // Keeps only 5 messages of the set, so the reason reads 5 of 12 notes.
  partial.resize(5);
  WriteBytes(in / "partial.syx", Syx(partial));
  WriteBytes(in / "readme.txt", {'h', 'i'});  // not ours: not looked at
  WriteBytes(Path("notes.txt"), {'h', 'i'});  // named: refused with its reason

  const ImportReport report = Import({in, Path("notes.txt")});
  // Ten files are read in the folder, because readme.txt is skipped, plus notes.txt. Five are
  // refused: short, high, noise, partial and notes.
  EXPECT_EQ(report.added, 7u) << "kick, set, bass, two's kick, snare and set, the backup";
  EXPECT_EQ(report.known, 1u);
  EXPECT_EQ(report.namesAdded, 1u);
  EXPECT_EQ(report.filesRead, 11u) << "ten in the folder, and the one named";
  ASSERT_EQ(report.refused.size(), 5u) << ImportSummary(report);
  EXPECT_EQ(Reason(report, "short.dzr"), kBadContentText);
  EXPECT_EQ(Reason(report, "high.dzr"), kBadContentText);
  EXPECT_EQ(Reason(report, "noise.syx"), "Ungültige SysEx-Datei: Byte 0: 12 statt F0 am Anfang einer Nachricht");
  EXPECT_EQ(Reason(report, "partial.syx"), "Perc.Set 2 ist unvollständig (5 von 12 Noten)");
  EXPECT_EQ(Reason(report, "notes.txt"), "Keine .dzr- oder .syx-Datei");

  EXPECT_EQ(test::Names(library, {}),
            (std::vector<std::string>{"bass", "kick", "set", "studio", "two Kick", "two Perc.Set 3", "two Snare"}));
  // The duplicate is found through its tag, and the entry keeps the first file's name and source.
  const Selection kick = library.Select({.text = "kick copy"});
  ASSERT_EQ(kick.count, 1);
  const Entry found = library.Rows(kick, 0, 1).front();
  EXPECT_EQ(found.name, "kick");
  EXPECT_EQ(found.tags, "kick copy");
  EXPECT_EQ(found.source, (in / "kick.dzr").string());
  // two's perc set keeps its content, SeededSet(6), although it came as set 3.
  EXPECT_EQ(PercSetOf(library.Content(library.Rows(library.Select({.text = "two perc"}), 0, 1).front().id)), SeededSet(6));
  EXPECT_EQ(library.Select({.filter = Filter::Backups}).count, 1);

  const std::string summary = ImportSummary(report);
  // Only the part before the colon is checked.
  EXPECT_EQ(summary.substr(0, summary.find(':')), "7 hinzugefügt, 1 schon vorhanden (1 neue Namen als Tag), 5 abgelehnt");
  // A second import of the same folder adds nothing.
  EXPECT_EQ(Import({in}).added, 0u);
}

TEST_F(LibraryFilesTest, AFileNamedRelativeToTheShellIsKeptWithItsFullPath) {
  WriteBytes(Path("in") / "kick.dzr", Bytes(SeededSound(kKick, 1)));
  const std::filesystem::path before = std::filesystem::current_path();
  // The current folder is changed so the relative path is resolved against it.
  std::filesystem::current_path(Path("in"));
  const ImportReport report = Import({"./kick.dzr"});
  // The current folder is restored before any ASSERT can end the test, so later tests do not run
  // in the temporary folder.
  std::filesystem::current_path(before);
  ASSERT_EQ(report.added, 1u) << ImportSummary(report);
  const Entry kick = library.Rows(library.Select({}), 0, 1).front();
  // The source is stored as the canonical absolute path.
  EXPECT_EQ(std::filesystem::path(kick.source), std::filesystem::canonical(Path("in") / "kick.dzr"));
}

TEST_F(LibraryFilesTest, ACancelledOrFailingImportKeepsTheBatchesCommittedBefore) {
  const std::filesystem::path in = Path("many");
  // 600 files with parts cycling from 1 to 5, each seeded differently.
  for (int i = 0; i < 600; ++i) WriteBytes(in / (std::to_string(1000 + i) + ".dzr"), Bytes(SeededSound(1 + i % 5, i)));
  {
    LibraryImport import(library, {in});
    while (import.Looking()) import.Step();
    import.Step();  // the first batch
    import.Cancel();
    EXPECT_FALSE(import.Step());
    EXPECT_TRUE(import.Report().cancelled);
    // Only the first batch was committed, and Cancel kept it.
    EXPECT_EQ(library.Count(), static_cast<std::int64_t>(LibraryImport::kBatchFiles));
  }
  // An injected fault in the third batch: the two before it stay, nothing of the third.
  Database(library.File(), Database::Mode::OpenExisting)
      .Exec("CREATE TRIGGER fault BEFORE INSERT ON entries WHEN (SELECT count(*) FROM entries) >= 520 "
            "BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
  LibraryImport import(library, {in});
  std::size_t committed = 0;
  import.OnCommitted = [&](std::size_t read) { committed = read; };
  // The trigger refuses any insert once the table holds 520 rows, and the batch in which that
  // happens is rolled back whole. The count stays at the last commit, and OnCommitted last
  // reported two batches' worth of files read.
  EXPECT_THROW(
      {
        while (import.Step()) {
        }
      },
      LibraryError);
  EXPECT_EQ(committed, 2 * LibraryImport::kBatchFiles);
  EXPECT_EQ(library.Count(), 500);
}

TEST_F(LibraryFilesTest, AnExportImportsAgainAsTheSameEntries) {
  // Both kicks share a name with a slash. The export makes it Kick_Hart and gives the second file
  // a " 2".
  const std::int64_t kick = library.Add(test::Named(SoundItem(kKick, SeededSound(kKick, 1)), "Kick/Hart")).id;
  const std::int64_t kick2 = library.Add(test::Named(SoundItem(kKick, SeededSound(kKick, 2)), "Kick/Hart")).id;
  const std::int64_t set = library.Add(test::Named(PercSetItem(SeededSet(3)), "Set")).id;
  const std::int64_t set2 = library.Add(test::Named(PercSetItem(SeededSet(4)), "Set B")).id;
  const std::int64_t studio = library.Add(test::Named(BackupItem(test::SeededBackup(5)), "Studio")).id;
  const std::vector<std::int64_t> ids = {kick, kick2, set, set2, studio};

  const std::filesystem::path out = Path("out");
  std::filesystem::create_directories(out);
  // An existing file is never replaced, so the first set goes to Set 2.dzr.
  WriteBytes(out / "Set.dzr", {1, 2, 3});  // taken: never replaced
  const ExportReport report = ExportToFolder(library, ids, out);
  EXPECT_EQ(report.written, 5u);
  EXPECT_TRUE(report.refused.empty());
  EXPECT_EQ(test::ReadBytes(out / "Kick_Hart.dzr"), Bytes(SeededSound(kKick, 1)));
  EXPECT_EQ(test::ReadBytes(out / "Kick_Hart 2.dzr"), Bytes(SeededSound(kKick, 2)));
  EXPECT_EQ(test::ReadBytes(out / "Set.dzr"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(test::ReadBytes(out / "Set 2.dzr"), Bytes(SeededSet(3)));
  EXPECT_EQ(backup::ParseSyx(test::ReadBytes(out / "Studio.syx")).backup, test::SeededBackup(5));

  // All the entries go into one .syx. The second set is placed as perc set 1.
  ExportToSyx(library, ids, Path("all.syx"));
  const backup::SyxContents all = backup::ParseSyx(test::ReadBytes(Path("all.syx")));
  EXPECT_EQ(all.backup.WholePercSet(1), SeededSet(4)) << "the second set goes to set 1";

  // Into a new library: the folder's files and the one .syx give the same content again.
  Library again(Path("again.sqlite"));
  LibraryImport folder(again, {out});
  while (folder.Step()) {
  }
  // Five good files of the six: the set files, both kicks and Studio.syx.
  EXPECT_EQ(folder.Report().added, 5u) << ImportSummary(folder.Report());  // Set.dzr's 3 bytes refused
  for (const std::int64_t id : ids) {
    const Selection same = again.Select({});
    bool found = false;
    // Compares contents, not ids, over the first 50 rows of the new library.
    for (const Entry& e : again.Rows(same, 0, 50)) found = found || again.Content(e.id) == library.Content(id);
    EXPECT_TRUE(found) << "entry " << id;
  }
  // The .syx holds system and effects values (the backup's): one backup, as a restore sends it.
  LibraryImport syx(again, {Path("all.syx")});
  while (syx.Step()) {
  }
  // The single .syx becomes one backup, next to the Studio one from the folder.
  EXPECT_EQ(syx.Report().added, 1u);
  EXPECT_EQ(again.Select({.filter = Filter::Backups}).count, 2);
}

}  // namespace
}  // namespace dazur::library
