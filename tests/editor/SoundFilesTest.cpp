// Sound and percussion set files: raw layout, whole-or-nothing reads, writes that never leave a
// truncated file, and the German texts of the file layer.
#include "editor/SoundFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>

#include "support/ErrorOf.h"
#include "support/Unprivileged.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets a fresh temporary folder, removed with the fixture; the helpers read and write
// raw bytes around the functions under test.
class SoundFilesTest : public testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const {
    return std::filesystem::path(dir.path().toStdString()) / name;
  }
  // A missing file reads as an empty vector, which the permission test uses as "before" when no
  // file existed.
  static Bytes Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Truncates or creates the file; an empty vector gives an empty file.
  static void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Counts the folder's top-level entries, so a temporary file left behind by a write shows up as
  // one too many.
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                                                  std::filesystem::directory_iterator()));
  }
  // (slot + j) % 16 keeps every byte a nibble, which a set read requires (see the 0x10 case), and
  // varies with position so a misplaced entry is caught.
  static PercSet NumberedSet() {
    PercSet set{};
    for (std::size_t slot = 0; slot < set.size(); ++slot) {
      for (std::size_t j = 0; j < set[slot].size(); ++j) set[slot][j] = static_cast<std::uint8_t>((slot + j) % 16);
    }
    return set;
  }
  QTemporaryDir dir;
};

// Bytes 1 onward hold (i * 7 + part) % 128, always below 0x80, and differ by part, so each part's
// round trip is checked on its own values.
TEST_F(SoundFilesTest, EveryPartsSoundMakesTheRoundTripAsItsRawRecord) {
  for (int part = kKick; part <= kBass; ++part) {
    TDeviceState saved;
    SoundPartRecord& record = saved.PartRecord(part);
    for (std::size_t i = 1; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>((i * 7 + part) % 128);
    record[0] = 0;  // the part byte is written on saving, whatever it held
    const auto path = Path("sound" + std::to_string(part) + ".dzr");
    WriteSoundFile(saved, path, part);

    const Bytes file = Read(path);
    // The file is the record's raw 31 bytes, the part number first.
    ASSERT_EQ(file.size(), 31u) << part;
    EXPECT_EQ(file[0], part);
    EXPECT_TRUE(std::equal(file.begin() + 1, file.end(), record.begin() + 1)) << part;

    TDeviceState loaded;
    // A successful read returns no message; the refused case below returns the text instead of
    // throwing.
    EXPECT_EQ(ReadSoundFile(loaded, path, part), std::nullopt) << part;
    EXPECT_EQ(loaded.PartRecord(part), saved.PartRecord(part)) << part;
  }
}

// A wrong part is answered with a returned message, not a FileError, and the record is left as it
// was.
TEST_F(SoundFilesTest, AnotherPartsSoundIsRefusedAndChangesNothing) {
  struct Case {
    std::uint8_t filePart;
    int part;
    // The 0xF7 row still gets the part message, not a content error.
    std::uint8_t content;  // the other 30 bytes: a part's file is refused before they are looked at
    const char* text;
  };
  const Case cases[] = {
      {kKick, kSnare, 5, "Kann keinen Kick nach Snare laden !!!"},
      {kBass, kPercussion, 5, "Kann keinen Bass nach Percussion laden !!!"},
      {kSnare, kKick, 0xF7, "Kann keinen Snare nach Kick laden !!!"},
  };
  for (const Case& c : cases) {
    Bytes file(31, c.content);
    file[0] = c.filePart;
    Write(Path("other.dzr"), file);
    TDeviceState state;
    const TDeviceState before = state;
    EXPECT_EQ(ReadSoundFile(state, Path("other.dzr"), c.part), std::optional<std::string>(c.text));
    EXPECT_EQ(state.PartRecords, before.PartRecords) << c.text;
  }
}

// The file's bytes, written as a sound file or a perc set file: only files of exactly the
// kind's length, with the part byte of a part, are ever taken over.
TEST_F(SoundFilesTest, FilesOfAnotherLengthOrPartOrContentAreRefusedNamingTheFile) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool percSet;
    const char* text;
  };
  Bytes highByteSound(31, 1);
  highByteSound[17] = 0x80;
  Bytes nonNibbleSet(144, 3);
  nonNibbleSet[143] = 0x10;
  Bytes percSetAsSound(144, 2);
  percSetAsSound[0] = kKick;  // a perc set whose first nibble is a part number
  auto sound = [](std::size_t length, std::uint8_t first) {
    Bytes bytes(length, 7);
    if (length > 0) bytes[0] = first;
    return bytes;
  };
  // Too short gives the past-end text and too long the bad-content text (30 vs 32 bytes), so a
  // 144-byte set opened as a sound is bad content, while a 31-byte sound opened as a set is past
  // end. A part byte of 0, 6 or 0x81, a 0x80 at byte 17, or a 0x10 in a set are bad content.
  const Case cases[] = {
      {"empty sound", {}, false, kPastEndOfFileText},
      {"30-byte sound", sound(30, kKick), false, kPastEndOfFileText},
      {"32-byte sound", sound(32, kKick), false, kBadContentText},
      {"200-byte sound", sound(200, kKick), false, kBadContentText},
      {"perc set file opened as a sound", percSetAsSound, false, kBadContentText},
      {"sound of part 0", sound(31, 0), false, kBadContentText},
      {"sound of part 6", sound(31, 6), false, kBadContentText},
      {"sound of part 0x81", sound(31, 0x81), false, kBadContentText},
      {"sound with a status byte", highByteSound, false, kBadContentText},
      {"empty set", {}, true, kPastEndOfFileText},
      {"143-byte set", Bytes(143, 1), true, kPastEndOfFileText},
      {"145-byte set", Bytes(145, 1), true, kBadContentText},
      {"sound file opened as a set", sound(31, kKick), true, kPastEndOfFileText},
      {"set with a byte above a nibble", nonNibbleSet, true, kBadContentText},
  };
  for (const Case& c : cases) {
    const auto path = Path("file.dzr");
    Write(path, c.bytes);
    TDeviceState state;
    // A marked byte, so any partial take-over of a refused file would show in the comparison.
    state.PartRecord(kKick)[4] = 99;
    const TDeviceState before = state;
    // ErrorOf returns the thrown FileError's text, or "(nothing raised)" when the lambda throws
    // none.
    const std::string text = test::ErrorOf<FileError>([&] {
      if (c.percSet) {
        state.PercSetTable = ReadPercSetFile(path);
      } else {
        ReadSoundFile(state, path, kKick);
      }
    });
    EXPECT_EQ(text, std::string(c.text) + " (" + path.string() + ")") << c.what;
    EXPECT_EQ(state.PartRecords, before.PartRecords) << c.what;
    EXPECT_EQ(state.PercSetTable, before.PercSetTable) << c.what;
  }
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadPercSetFile(Path("missing.dzr")); }),
            "Datei nicht gefunden (" + Path("missing.dzr").string() + ")");
  // Path("") is the temporary folder itself, which must give the access-denied text.
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadPercSetFile(Path("")); }),
            "Dateizugriff verweigert (" + Path("").string() + ")")
      << "a folder is no file";
}

// One real byte, then stretched to 2 << 30 = 2147483648 bytes without writing them; both reads
// must refuse by size within a second.
TEST_F(SoundFilesTest, ASparseFileOfTwoGigabytesIsRefusedAtOnce) {
  const auto path = Path("sparse.dzr");
  {
    std::ofstream(path, std::ios::binary).put(static_cast<char>(kKick));
  }
  std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
  TDeviceState state;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadSoundFile(state, path, kKick); }),
            std::string(kBadContentText) + " (" + path.string() + ")");
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadPercSetFile(path); }),
            std::string(kBadContentText) + " (" + path.string() + ")");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "nothing is read beyond the format";
}

// A FIFO opened for reading waits for a writer, a device never ends: neither is a sound file.
TEST_F(SoundFilesTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
  const auto fifo = Path("pipe.dzr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto zero = Path("zero.dzr");
  std::filesystem::create_symlink("/dev/zero", zero);
  for (const auto& path : {fifo, zero}) {
    for (const bool percSet : {false, true}) {
      // The read runs on its own thread, so an open that blocks cannot hang the test; after 3
      // seconds it is counted as held.
      auto read = std::async(std::launch::async, [&] {
        TDeviceState state;
        return test::ErrorOf<FileError>([&] {
          if (percSet) {
            state.PercSetTable = ReadPercSetFile(path);
          } else {
            ReadSoundFile(state, path, kKick);
          }
        });
      });
      if (read.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets a waiting open go on
        if (writer >= 0) close(writer);
        FAIL() << path << " held the reader";
      }
      // The FIFO and the link to /dev/zero, a character device, both give the not-regular-file
      // text, for sound and set reads alike.
      EXPECT_EQ(read.get(), std::string(kNotARegularFileText) + " (" + path.string() + ")") << path << percSet;
    }
  }
}

// 144 = 12 entries of 12 bytes; entry 5, byte 3 sits at 12 * 5 + 3 = 63, so entries follow one
// another in order. ParsePercSet on the same bytes must agree with the file read.
TEST_F(SoundFilesTest, PercSetFileIsTheTwelveEntriesInNoteOrder) {
  const PercSet set = NumberedSet();
  WritePercSetFile(Path("set.dzr"), set);
  const Bytes file = Read(Path("set.dzr"));
  ASSERT_EQ(file.size(), 144u);
  EXPECT_EQ(file[12 * 5 + 3], set[5][3]);
  EXPECT_EQ(ReadPercSetFile(Path("set.dzr")), set);
  EXPECT_EQ(ParsePercSet(file), set);
}

TEST_F(SoundFilesTest, AWriteThatFailsLeavesThePreviousFileWhole) {
  const auto path = Path("set.dzr");
  WritePercSetFile(path, NumberedSet());
  const Bytes before = Read(path);
  // A disk that fills up after a few bytes, for root as for anyone: the file size limit.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // process; at 20 bytes the 144-byte write cannot complete.
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  tight.rlim_cur = 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const std::string text = test::ErrorOf<FileError>([&] { WritePercSetFile(path, PercSet{}); });
  // Limit and handler are restored before any check, so a mismatch below does not leave later
  // writes limited.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previousHandler);
  // The expected text is the one FileErrorText gives for ENOSPC.
  EXPECT_EQ(text, "Zu wenig Speicherplatz (" + path.string() + ")");
  EXPECT_EQ(Read(path), before);
  EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left behind";

  // A missing folder is named on its own, with no path in parentheses.
  EXPECT_EQ(test::ErrorOf<FileError>([&] { WritePercSetFile(Path("no folder") / "set.dzr", PercSet{}); }),
            "Ordner " + Path("no folder").string() + " nicht gefunden");
}

// A file that cannot be made where it was asked for: the folder said as what it is.
TEST_F(SoundFilesTest, AFolderThatTakesNoFileIsSaidAsWhatItIs) {
  WritePercSetFile(Path("set.dzr"), NumberedSet());
  struct Case {
    std::filesystem::path file;
    std::string says;
  };
  const Case cases[] = {
      {Path("no folder") / "set.dzr", "Ordner " + Path("no folder").string() + " nicht gefunden"},
      {Path("set.dzr") / "set.dzr", Path("set.dzr").string() + " ist kein Ordner"},
      {Path("no folder") / "deeper" / "set.dzr", "Ordner " + (Path("no folder") / "deeper").string() + " nicht gefunden"},
      // There, but a folder of the system that makes no files.
      {"/proc/set.dzr", "Im Ordner /proc können keine Dateien angelegt werden"},
  };
  for (const Case& c : cases) {
    if (c.file.string().starts_with("/proc") && !std::filesystem::is_directory("/proc/self")) continue;
    EXPECT_EQ(test::ErrorOf<FileError>([&] { WritePercSetFile(c.file, NumberedSet()); }), c.says) << c.file;
  }
  // Only set.dzr remains: no refused write left a file or a temporary behind.
  EXPECT_EQ(FilesInFolder(), 1u);
}

// What the user may write decides, not what a rename could do. Root writes anything, so these run
// as an ordinary user (test::Unprivileged).
TEST_F(SoundFilesTest, WritingFollowsTheFilesModeAndTheFoldersRights) {
  namespace fs = std::filesystem;
  // The temporary folder is set to owner rwx and execute for others, so a user run through
  // Unprivileged can reach the subfolders by path.
  fs::permissions(dir.path().toStdString(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  struct Case {
    const char* what;
    fs::perms folder;
    std::optional<fs::perms> file;  // none: no file there yet
    bool written;
  };
  const fs::perms all = fs::perms::all;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms closedFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const fs::perms writableFile = readOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // closedFolder is r-x for all, so no entry can be made in it. A writable file in it is still
  // written in place, while a read-only file in a writable folder is refused.
  const Case cases[] = {
      {"read-only file in an open folder", all, readOnly, false},
      {"another user's file in an open folder", all, readOnly | fs::perms::owner_write, false},
      {"writable file in a closed folder: written in place", closedFolder, writableFile, true},
      {"new file in a closed folder", closedFolder, std::nullopt, false},
      {"writable file in an open folder", all, writableFile, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Only another user's file is another user's: run as its owner, the file is ours to write.
    if (geteuid() != 0 && c.file == (readOnly | fs::perms::owner_write)) continue;
    const fs::path folder = Path("folder" + std::to_string(++n));
    fs::create_directory(folder);
    const fs::path path = folder / "set.dzr";
    if (c.file) {
      WritePercSetFile(path, NumberedSet());
      fs::permissions(path, *c.file);
    }
    const Bytes before = Read(path);
    fs::permissions(folder, c.folder);
    const std::string text = test::Unprivileged([&] {
      return test::ErrorOf<FileError>([&] { WritePercSetFile(path, PercSet{}); });
    });
    // The folder is reopened before checking, so Read, the entry count and the folder's removal
    // can reach it.
    fs::permissions(folder, all);
    if (c.written) {
      EXPECT_EQ(text, "(nothing raised)") << c.what;
      // PercSet{} is all zeros, so a written file is 144 zero bytes.
      EXPECT_EQ(Read(path), Bytes(144, 0)) << c.what;
    } else {
      EXPECT_EQ(text, "Dateizugriff verweigert (" + path.string() + ")") << c.what;
      EXPECT_EQ(Read(path), before) << c.what;
    }
    // One entry if a file was there before or has been written, none otherwise.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.file || c.written ? 1 : 0)
        << c.what << ": no temporary file is left";
  }
}

TEST_F(SoundFilesTest, TheLongestNamesAreSavedAndALinkIsWrittenThrough) {
  // 255 bytes, the most a name may have: 126 umlauts and ".dzr" less one letter.
  std::string name;
  // 126 two-byte sequences make 252 bytes; ".dz" brings the name to 255.
  for (int i = 0; i < 126; ++i) name += "\xC3\xA4";
  name += ".dz";
  ASSERT_EQ(name.size(), 255u);
  TDeviceState state;
  state.PartRecord(kBass)[12] = 100;
  WriteSoundFile(state, Path(name), kBass);
  TDeviceState loaded;
  EXPECT_EQ(ReadSoundFile(loaded, Path(name), kBass), std::nullopt);
  EXPECT_EQ(loaded.PartRecord(kBass), state.PartRecord(kBass));
  EXPECT_EQ(FilesInFolder(), 1u);

  // A link stays a link; the file it names takes the bytes.
  std::filesystem::create_directory(Path("elsewhere"));
  // The link points at a file that does not exist yet; the write must create kept.dzr in elsewhere
  // and keep link.dzr a link.
  std::filesystem::create_symlink(Path("elsewhere") / "kept.dzr", Path("link.dzr"));
  WritePercSetFile(Path("link.dzr"), NumberedSet());
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.dzr")));
  EXPECT_EQ(ReadPercSetFile(Path("elsewhere") / "kept.dzr"), NumberedSet());

  // Nor is a FIFO replaced by a file.
  ASSERT_EQ(mkfifo(Path("pipe.dzr").c_str(), 0600), 0);
  // Writing to a FIFO is refused with the not-regular-file text, and the FIFO stays a FIFO.
  EXPECT_EQ(test::ErrorOf<FileError>([&] { WritePercSetFile(Path("pipe.dzr"), NumberedSet()); }),
            std::string(kNotARegularFileText) + " (" + Path("pipe.dzr").string() + ")");
  EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe.dzr")));
}

// Maps errno values to the texts the file layer puts before the path; EIO's text carries its
// number.
TEST(FileErrorText, NamesTheCommonFailures) {
  const std::pair<int, const char*> cases[] = {
      {ENOENT, "Datei nicht gefunden"},       {ENAMETOOLONG, "Ungültiger Dateiname"},
      {EMFILE, "Zu viele geöffnete Dateien"}, {EACCES, "Dateizugriff verweigert"},
      {ENOSPC, "Zu wenig Speicherplatz"},     {EIO, "E/A-Fehler 5"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(FileErrorText(error), text) << error;
}

}  // namespace
}  // namespace dazur
