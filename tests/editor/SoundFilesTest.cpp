// Sound and percussion set files: raw layout, whole-or-nothing reads, writes that never leave a
// truncated file, and the German texts of the file layer.
#include "editor/SoundFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "support/ErrorOf.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SoundFilesTest : public testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const {
    return std::filesystem::path(dir.path().toStdString()) / name;
  }
  static Bytes Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                                                  std::filesystem::directory_iterator()));
  }
  static PercSet NumberedSet() {
    PercSet set{};
    for (std::size_t slot = 0; slot < set.size(); ++slot) {
      for (std::size_t j = 0; j < set[slot].size(); ++j) set[slot][j] = static_cast<std::uint8_t>((slot + j) % 16);
    }
    return set;
  }
  QTemporaryDir dir;
};

TEST_F(SoundFilesTest, EveryPartsSoundMakesTheRoundTripAsItsRawRecord) {
  for (int part = kKick; part <= kBass; ++part) {
    TDeviceState saved;
    SoundPartRecord& record = saved.PartRecord(part);
    for (std::size_t i = 1; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>((i * 7 + part) % 128);
    record[0] = 0;  // the part byte is written on saving, whatever it held
    const auto path = Path("sound" + std::to_string(part) + ".dzr");
    WriteSoundFile(saved, path, part);

    const Bytes file = Read(path);
    ASSERT_EQ(file.size(), 31u) << part;
    EXPECT_EQ(file[0], part);
    EXPECT_TRUE(std::equal(file.begin() + 1, file.end(), record.begin() + 1)) << part;

    TDeviceState loaded;
    EXPECT_EQ(ReadSoundFile(loaded, path, part), std::nullopt) << part;
    EXPECT_EQ(loaded.PartRecord(part), saved.PartRecord(part)) << part;
  }
}

TEST_F(SoundFilesTest, AnotherPartsSoundIsRefusedAndChangesNothing) {
  struct Case {
    std::uint8_t filePart;
    int part;
    const char* text;
  };
  const Case cases[] = {
      {kKick, kSnare, "Kann keinen Kick nach Snare laden !!!"},
      {kBass, kPercussion, "Kann keinen Bass nach Percussion laden !!!"},
      {0, kHihat, "Kann keinen  nach Hihat laden !!!"},
      {9, kKick, "Kann keinen  nach Kick laden !!!"},
  };
  for (const Case& c : cases) {
    Bytes file(31, 5);
    file[0] = c.filePart;
    Write(Path("other.dzr"), file);
    TDeviceState state;
    const TDeviceState before = state;
    EXPECT_EQ(ReadSoundFile(state, Path("other.dzr"), c.part), std::optional<std::string>(c.text));
    EXPECT_EQ(state.PartRecords, before.PartRecords) << c.text;
  }
}

TEST_F(SoundFilesTest, ShortMalformedOrMissingFilesRaiseTheirTextAndChangeNothing) {
  struct Case {
    const char* what;
    Bytes bytes;  // written unless the file is to be missing
    bool percSet;
    const char* text;
  };
  const Bytes sound30(30, kKick);
  Bytes highByteSound(31, 1);
  highByteSound[17] = 0x80;
  Bytes nonNibbleSet(144, 3);
  nonNibbleSet[143] = 0x10;
  const Case cases[] = {
      {"empty sound", {}, false, kPastEndOfFileText},
      {"30-byte sound", sound30, false, kPastEndOfFileText},
      {"sound with a status byte", highByteSound, false, kBadContentText},
      {"empty set", {}, true, kPastEndOfFileText},
      {"30-byte set", Bytes(30, 1), true, kPastEndOfFileText},
      {"143-byte set", Bytes(143, 1), true, kPastEndOfFileText},
      {"set with a byte above a nibble", nonNibbleSet, true, kBadContentText},
  };
  for (const Case& c : cases) {
    Write(Path("file.dzr"), c.bytes);
    TDeviceState state;
    state.PartRecord(kKick)[4] = 99;
    const TDeviceState before = state;
    const std::string text = test::ErrorOf<FileError>([&] {
      if (c.percSet) {
        state.PercSetTable = ReadPercSetFile(Path("file.dzr"));
      } else {
        ReadSoundFile(state, Path("file.dzr"), kKick);
      }
    });
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(state.PartRecords, before.PartRecords) << c.what;
    EXPECT_EQ(state.PercSetTable, before.PercSetTable) << c.what;
  }
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadPercSetFile(Path("missing.dzr")); }), "Datei nicht gefunden");
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadPercSetFile(Path("")); }), "Dateizugriff verweigert")
      << "a folder is no file";
}

TEST_F(SoundFilesTest, PercSetFileIsTheTwelveEntriesInNoteOrder) {
  const PercSet set = NumberedSet();
  WritePercSetFile(Path("set.dzr"), set);
  const Bytes file = Read(Path("set.dzr"));
  ASSERT_EQ(file.size(), 144u);
  EXPECT_EQ(file[12 * 5 + 3], set[5][3]);
  EXPECT_EQ(ReadPercSetFile(Path("set.dzr")), set);

  Bytes longer = file;
  longer.resize(200, 0xFF);  // what follows the 144 bytes is not read
  Write(Path("longer.dzr"), longer);
  EXPECT_EQ(ReadPercSetFile(Path("longer.dzr")), set);
  EXPECT_EQ(ParsePercSet(file), set);
}

TEST_F(SoundFilesTest, AWriteThatFailsLeavesThePreviousFileWhole) {
  const auto path = Path("set.dzr");
  WritePercSetFile(path, NumberedSet());
  const Bytes before = Read(path);
  // A disk that fills up after a few bytes, for root as for anyone: the file size limit.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  tight.rlim_cur = 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const std::string text = test::ErrorOf<FileError>([&] { WritePercSetFile(path, PercSet{}); });
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(text, "Zu wenig Speicherplatz");
  EXPECT_EQ(Read(path), before);
  EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left behind";

  EXPECT_EQ(test::ErrorOf<FileError>([&] { WritePercSetFile(Path("no folder") / "set.dzr", PercSet{}); }),
            "Datei nicht gefunden");
  if (geteuid() != 0) {  // root writes into any folder
    std::filesystem::permissions(dir.path().toStdString(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
    EXPECT_EQ(test::ErrorOf<FileError>([&] { WritePercSetFile(path, PercSet{}); }), "Dateizugriff verweigert");
    std::filesystem::permissions(dir.path().toStdString(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Read(path), before);
  }
}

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
