// .syx files: exactly the editor's own message forms in, whole or not at all; a backup written
// and read back unchanged; single sounds and sets in the same format.
#include "backup/SyxFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "backup/DeviceMemory.h"
#include "editor/SoundFiles.h"
#include "support/ErrorOf.h"

namespace dazur::backup {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Values each parameter can hold, counted on from first.
SoundDumpParameters SoundValues(std::uint8_t first, int part = kKick) {
  // Parameter p starts from first + p, and test::Within brings it into the range SoundValueRange
  // gives for this part and p.
  SoundDumpParameters values;
  for (std::size_t p = 0; p < values.size(); ++p) {
    values[p] = test::Within(SoundValueRange(part, static_cast<std::uint8_t>(p)), first + p);
  }
  return values;
}
PercSetEntry EntryValues(std::uint8_t first) {
  PercSetEntry values;
  // An entry holds six values as twelve nibbles, high nibble first, so value p goes to bytes 2p
  // and 2p + 1. With first 3, value 1 starts from 3 * 7 + 13 = 34 before test::Within applies
  // PercSetValueRange(1).
  for (std::uint8_t p = 0; p < values.size() / 2; ++p) {
    const std::uint8_t value = test::Within(PercSetValueRange(p), first * 7u + p * 13u);
    values[2 * p] = value >> 4;
    values[2 * p + 1] = value & 0x0F;
  }
  return values;
}

// The message forms written out byte by byte, independent of the writer.
Bytes Single(std::uint8_t section, std::uint8_t parameter, std::uint8_t value) {
  // Ten bytes: the F0 3F 00 25 44 head, the section, 00, the parameter, the value and F7. Section
  // 00 is the system and 01 the effects, as the cases below use them.
  return {0xF0, 0x3F, 0x00, 0x25, 0x44, section, 0x00, parameter, value, 0xF7};
}
Bytes Sound(std::uint8_t part, std::uint8_t first = 0) {
  // A whole sound is section 01 with the part in the middle address byte and parameter 00. Then
  // come 30 values from offset 8 and the F7, 39 bytes in all.
  Bytes m = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, part, 0x00};
  const SoundDumpParameters values = SoundValues(first, part);
  m.insert(m.end(), values.begin(), values.end());
  m.push_back(0xF7);
  return m;
}
Bytes Entry(std::uint8_t set, std::uint8_t note, std::uint8_t first = 0) {
  // Perc set n is section 50 + n with the note in the middle address byte. An entry is 8 head
  // bytes, 12 nibbles and F7, 21 bytes in all.
  Bytes m = {0xF0, 0x3F, 0x00, 0x25, 0x44, static_cast<std::uint8_t>(0x50 + set), note, 0x00};
  const PercSetEntry values = EntryValues(first);
  m.insert(m.end(), values.begin(), values.end());
  m.push_back(0xF7);
  return m;
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
Bytes With(Bytes bytes, std::size_t at, std::uint8_t value) {
  // at() throws std::out_of_range for an index past the end, so a case cannot write outside its
  // message.
  bytes.at(at) = value;
  return bytes;
}

DeviceBackup FullBackup() {
  // A backup of a simulated memory changed by test::Scramble. The full-backup test expects all 268
  // of its messages, so every slot is filled.
  device::SimulatedDevice memory;
  test::Scramble(memory, 18);
  return test::BackupOfMemory(memory);
}

TEST(SyxFileTest, TakesEachFormInAnyOrderAndAnySubset) {
  struct Case {
    const char* name;
    Bytes file;
    DeviceBackup expected;
    std::size_t messages;
  };
  // Each backup holds only what its case's file sets. System slots are indexed by parameter, and
  // effects slots by parameter minus 09, so 16 is index 13. Sounds are indexed by part minus one,
  // perc sets by set and note.
  DeviceBackup system, effects, sound, entry, mixed, later, none;
  system.system[0x08] = 0x01;
  effects.effects[0x16 - 0x09] = 0x7F;
  sound.sounds[kBass - 1] = SoundValues(0x40, kBass);
  entry.percSets[19][11] = EntryValues(3);
  mixed.percSets[0][0] = EntryValues(0);
  mixed.sounds[kKick - 1] = SoundValues(0);
  mixed.system[0x00] = 0x0A;
  mixed.effects[0] = 0x00;
  later.effects[0x0A - 0x09] = 0x22;
  // In the backwards case the forms come in the opposite of the writer's order and still parse. In
  // the later-of-two case the second value for effects 0A overwrites the first. An empty file
  // gives an empty backup and no error.
  const Case cases[] = {
      {"a system parameter", Single(0x00, 0x08, 0x01), system, 1},
      {"an effects parameter", Single(0x01, 0x16, 0x7F), effects, 1},
      {"a sound", Sound(kBass, 0x40), sound, 1},
      {"a perc set entry", Entry(19, 11, 3), entry, 1},
      {"backwards and sparse", Join({Entry(0, 0), Sound(kKick), Single(0x00, 0x00, 0x0A), Single(0x01, 0x09, 0x00)}),
       mixed, 4},
      {"the later of two values", Join({Single(0x01, 0x0A, 0x11), Single(0x01, 0x0A, 0x22)}), later, 2},
      {"nothing at all", {}, none, 0},
  };
  for (const Case& c : cases) {
    const SyxContents contents = ParseSyx(c.file);
    EXPECT_EQ(contents.backup, c.expected) << c.name;
    // ASSERT stops the whole test at the first case with a wrong message count.
    ASSERT_EQ(contents.messages.size(), c.messages) << c.name;
    Bytes joined;
    for (const Message& m : contents.messages) joined.insert(joined.end(), m.begin(), m.end());
    EXPECT_EQ(joined, c.file) << c.name << ": the messages are the file's, as they stand";
  }
}

TEST(SyxFileTest, RefusesAnyOtherFormWholeNamingTheFirstBadByte) {
  struct Case {
    const char* name;
    Bytes file;
    std::size_t offset;
  };
  const Bytes ok = Single(0x00, 0x00, 0x01);  // 10 bytes: the bad message starts at 10
  // Copies of ok are added until the file is one message past kMaxSyxFileBytes. The refusal names
  // offset kMaxSyxFileBytes, the first byte past the limit, whatever the messages hold.
  Bytes huge;
  while (huge.size() <= kMaxSyxFileBytes) huge.insert(huge.end(), ok.begin(), ok.end());
  // A kick sound whose 30 values are all 7F. Only the first parameter that cannot hold 7F is
  // named, and the case below places it at message byte 17, which is parameter 09.
  Bytes allSeventyF = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, kKick, 0x00};
  allSeventyF.insert(allSeventyF.end(), 30, 0x7F);
  allSeventyF.push_back(0xF7);
  // Offsets count from the start of the file, so a fault in the second message is 10 plus its
  // place there. A stray byte is at 10 and byte 20 of a sound at 30. A wrong section is at 15, a
  // system or effects parameter at 17, and a value at 18. A file that ends mid-message names its
  // own length, 16.
  const Case cases[] = {
      {"a stray byte between messages", Join({ok, {0x00}, ok}), 10},
      {"a data byte above 7F", Join({ok, With(Sound(kKick), 20, 0x80)}), 30},
      {"the file ends inside a message", Join({ok, {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01}}), 16},
      {"a message longer than its form", Join({ok, {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x00, 0x00, 0x01, 0x02, 0x03, 0xF7}}),
       19},
      {"another maker's message", Join({ok, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0xF7}}), 11},
      {"a dump request", Join({ok, {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x01, 0x00, 0x00, 0x00, 0x27, 0xF7}}), 14},
      {"an identity request", Join({ok, {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}}), 11},
      {"an unknown section", Join({ok, Single(0x02, 0x00, 0x00)}), 15},
      {"system parameter 09", Join({ok, Single(0x00, 0x09, 0x00)}), 17},
      {"system address 00 01", Join({ok, With(Single(0x00, 0x00, 0x00), 6, 0x01)}), 16},
      {"effects parameter 08, never read", Join({ok, Single(0x01, 0x08, 0x00)}), 17},
      {"effects parameter 17", Join({ok, Single(0x01, 0x17, 0x00)}), 17},
      {"part 6", Join({ok, Sound(6)}), 16},
      {"a sound from parameter 01", Join({ok, With(Sound(kSnare), 7, 0x01)}), 17},
      {"note 12", Join({ok, Entry(0, 12)}), 16},
      {"perc set 20", Join({ok, Entry(20, 0)}), 15},
      {"an entry from parameter 01", Join({ok, With(Entry(3, 0), 7, 0x01)}), 17},
      {"a nibble above 0F", Join({ok, With(Entry(3, 4), 12, 0x10)}), 22},
      {"more than 1 MB", huge, kMaxSyxFileBytes},
      // Values a parameter cannot hold: the offset is the value's (a perc set value's high nibble).
      {"a system switch at 7F", Join({ok, Single(0x00, 0x03, 0x7F)}), 18},
      {"the system channel past 64", Join({ok, Single(0x00, 0x00, 0x40)}), 18},
      {"an FX2 type past the list", Join({ok, Single(0x01, 0x0D, 0x08)}), 18},
      {"a sound of 7F throughout: its filter type first", Join({ok, allSeventyF}), 27},
      {"a filter type past HP12", Join({ok, With(Sound(kBass), 17, 0x03)}), 27},
      {"Filter Drive below 27", Join({ok, With(Sound(kKick), 18, 0x1A)}), 28},
      {"an LFO wave past random", Join({ok, With(Sound(kSnare), 28, 0x05)}), 38},
      {"LFO Rate above 120", Join({ok, With(Sound(kBass), 29, 0x79)}), 39},
      {"the Percussion part on perc set 20", Join({ok, With(Sound(kPercussion), 10, 0x14)}), 20},
      {"a perc set level of 255", Join({ok, With(With(Entry(3, 4), 10, 0x0F), 11, 0x0F)}), 20},
      {"a perc set tune below 40", Join({ok, With(With(Entry(3, 4), 18, 0x02), 19, 0x07)}), 28},
      {"a perc set tune above 88", Join({ok, With(With(Entry(3, 4), 18, 0x05), 19, 0x09)}), 28},
  };
  for (const Case& c : cases) {
    // ErrorOf runs the parse and gives the text of the FileError it throws. rfind from position 0
    // only matches at the start, so this checks the prefix and leaves the reason free.
    const std::string text = test::ErrorOf<FileError>([&] { ParseSyx(c.file); });
    EXPECT_EQ(text.rfind("Ungültige SysEx-Datei: Byte " + std::to_string(c.offset) + ": ", 0), 0u)
        << c.name << ": " << text;
  }
  // A message whose F7 comes before its form ends.
  Bytes shortSound = Sound(kKick);
  // Erasing from 20 up to the last byte leaves the head, 12 values and the F7. The F7 then stands
  // at message byte 20, which is file byte 30.
  shortSound.erase(shortSound.begin() + 20, shortSound.end() - 1);  // 21 bytes, F7 at 20
  const std::string text = test::ErrorOf<FileError>([&] { ParseSyx(Join({ok, shortSound})); });
  EXPECT_EQ(text, "Ungültige SysEx-Datei: Byte 30: die Nachricht endet zu früh (F7 nach 21 statt 39 Bytes)");
  // With no message before it, the same fault is named at byte 18, its offset in the message. The
  // reason gives the parameter, the value and the allowed range.
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ParseSyx(With(Sound(kKick), 18, 0x1A)); }),
            "Ungültige SysEx-Datei: Byte 18: Soundparameter 0A: 1A liegt außerhalb von 1B bis 7F");
}

TEST(SyxFileTest, AFullBackupIsItsMessagesInRestoringOrderAndReadsBackUnchanged) {
  const DeviceBackup backup = FullBackup();
  // The messages come in the order a restore sends them. System 00 to 08 and effects 09 to 16 come
  // first, then the five sounds by part. Last come each perc set's twelve notes, from set 0 note 0
  // to set 19 note 11.
  const std::vector<Message> messages = BackupMessages(backup);
  ASSERT_EQ(messages.size(), 268u);  // 9 system, 14 effects, 5 sounds, 20 x 12 entries
  EXPECT_EQ(messages[0], Single(0x00, 0x00, *backup.system[0]));
  EXPECT_EQ(messages[8], Single(0x00, 0x08, *backup.system[8]));
  EXPECT_EQ(messages[9], Single(0x01, 0x09, *backup.effects[0]));
  EXPECT_EQ(messages[22], Single(0x01, 0x16, *backup.effects[13]));
  // The expected sound is the kick's Sound form with the backup's own values copied over its data
  // from offset 8. Index 27 is four sounds later and holds kBass as its part byte.
  Bytes kick = Sound(kKick);
  std::copy(backup.sounds[0]->begin(), backup.sounds[0]->end(), kick.begin() + 8);
  EXPECT_EQ(messages[23], kick);
  EXPECT_EQ(messages[27][6], kBass);
  Bytes last = Entry(19, 11);
  std::copy(backup.percSets[19][11]->begin(), backup.percSets[19][11]->end(), last.begin() + 8);
  EXPECT_EQ(messages.back(), last);

  const Bytes file = SyxBytes(backup);
  // 90 + 140 + 195 + 5040 = 5465 bytes, the messages back to back. Reading the file gives the same
  // backup and the same messages.
  EXPECT_EQ(file.size(), 9 * 10 + 14 * 10 + 5 * 39 + 240 * 21u);
  const SyxContents read = ParseSyx(file);
  EXPECT_EQ(read.backup, backup);
  EXPECT_EQ(read.messages, messages);
}

TEST(SyxFileTest, AnIncompleteBackupWritesOnlyWhatArrived) {
  // Only the filled slots are written, still in restoring order, and reading back gives the same
  // sparse backup. System and WholePercSet are expected false because that part or set is not all
  // there.
  DeviceBackup backup;
  backup.system[0x02] = 0x01;
  backup.sounds[kHihat - 1] = SoundValues(9, kHihat);
  backup.percSets[7][5] = EntryValues(1);
  const Bytes file = SyxBytes(backup);
  EXPECT_EQ(file, Join({Single(0x00, 0x02, 0x01), Sound(kHihat, 9), Entry(7, 5, 1)}));
  EXPECT_EQ(ParseSyx(file).backup, backup);
  EXPECT_FALSE(backup.System());
  EXPECT_FALSE(backup.WholePercSet(7));
}

class SyxFilesOnDisk : public testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const {
    // Each test gets a fresh QTemporaryDir, which removes its files when the fixture ends.
    return std::filesystem::path(dir.path().toStdString()) / name;
  }
  QTemporaryDir dir;
};

TEST_F(SyxFilesOnDisk, ABackupFileIsReadWholeOrRefused) {
  const DeviceBackup backup = FullBackup();
  WriteSyxFile(Path("all.syx"), backup);
  EXPECT_EQ(ReadSyxFile(Path("all.syx")).backup, backup);

  // One byte past the limit is enough to refuse, whatever follows.
  Bytes huge;
  // Whole 10-byte messages are added until the file passes kMaxSyxFileBytes. Reading refuses at
  // byte 1048576 and names the path in parentheses.
  const Bytes one = Single(0x00, 0x00, 0x00);
  while (huge.size() <= kMaxSyxFileBytes) huge.insert(huge.end(), one.begin(), one.end());
  std::ofstream(Path("huge.syx"), std::ios::binary).write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadSyxFile(Path("huge.syx")); }),
            "Ungültige SysEx-Datei: Byte 1048576: die Datei ist größer als 1 MB (" + Path("huge.syx").string() + ")");
  // A missing file is a FileError that names the path.
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadSyxFile(Path("none.syx")); }),
            "Datei nicht gefunden (" + Path("none.syx").string() + ")");
}

TEST_F(SyxFilesOnDisk, ASoundIsItsBlockWriteAndLoadsOnlyIntoItsPartOrFromABackup) {
  TDeviceState state;
  const SoundDumpParameters values = SoundValues(51, kSnare);
  // The part record holds the part at index 0 and the 30 sound values from index 1. Writing it for
  // kSnare gives exactly the Sound form with values from 51.
  std::copy(values.begin(), values.end(), state.PartRecord(kSnare).begin() + 1);
  WriteSoundSyxFile(state, Path("snare.syx"), kSnare);
  std::ifstream in(Path("snare.syx"), std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(file, Sound(kSnare, 51));

  TDeviceState other;
  // A snare file loaded into the kick part returns the refusal as text, not as a FileError, and
  // leaves the kick record at its default.
  EXPECT_EQ(ReadSoundSyxFile(other, Path("snare.syx"), kKick), "Kann keinen Snare nach Kick laden !!!");
  EXPECT_EQ(other.PartRecord(kKick), TDeviceState{}.PartRecord(kKick));
  // Loaded into its own part, the file returns nullopt and copies the values, with byte 0 set to
  // kSnare.
  EXPECT_EQ(ReadSoundSyxFile(other, Path("snare.syx"), kSnare), std::nullopt);
  SoundPartRecord expected = state.PartRecord(kSnare);
  expected[0] = kSnare;
  EXPECT_EQ(other.PartRecord(kSnare), expected);

  const DeviceBackup backup = FullBackup();
  WriteSyxFile(Path("all.syx"), backup);
  // From a full backup the sound of the part asked for is taken, here the hihat.
  EXPECT_EQ(ReadSoundSyxFile(other, Path("all.syx"), kHihat), std::nullopt);
  EXPECT_TRUE(std::equal(backup.sounds[kHihat - 1]->begin(), backup.sounds[kHihat - 1]->end(),
                         other.PartRecord(kHihat).begin() + 1));

  // A file with a system value and no sound is a FileError, not a returned refusal.
  WriteSyxFile(Path("system.syx"), [] {
    DeviceBackup onlySystem;
    onlySystem.system[0] = 1;
    return onlySystem;
  }());
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadSoundSyxFile(other, Path("system.syx"), kKick); }),
            "Die Datei enthält keinen Sound (" + Path("system.syx").string() + ")");
}

TEST_F(SyxFilesOnDisk, APercSetIsItsTwelveEntriesAndLoadsIntoAnySet) {
  PercSet table;
  // Slot s of the set holds EntryValues(s), so message n of the file must equal Entry(4, n, n).
  for (std::size_t slot = 0; slot < table.size(); ++slot) table[slot] = EntryValues(static_cast<std::uint8_t>(slot));
  WritePercSetSyxFile(Path("set4.syx"), 4, table);
  const SyxContents contents = ReadSyxFile(Path("set4.syx"));
  ASSERT_EQ(contents.messages.size(), 12u);
  for (std::uint8_t note = 0; note < 12; ++note) EXPECT_EQ(contents.messages[note], Entry(4, note, note));
  EXPECT_EQ(ReadPercSetSyxFile(Path("set4.syx"), 9), table) << "a single set loads into the set on screen";

  const DeviceBackup backup = FullBackup();
  WriteSyxFile(Path("all.syx"), backup);
  // From a full backup the set asked for is taken.
  EXPECT_EQ(ReadPercSetSyxFile(Path("all.syx"), 9), backup.WholePercSet(9)) << "a backup gives the set on screen";

  DeviceBackup partial;
  // One entry of set 2 is not a whole set, so reading set 2 from that file fails.
  partial.percSets[2][0] = EntryValues(0);
  WriteSyxFile(Path("partial.syx"), partial);
  EXPECT_EQ(test::ErrorOf<FileError>([&] { ReadPercSetSyxFile(Path("partial.syx"), 2); }),
            "Die Datei enthält kein vollständiges PercSet (" + Path("partial.syx").string() + ")");
}

}  // namespace
}  // namespace dazur::backup
