// A backup taken into the editor's mirror: a fetched sound as a dump is read, a restored one as
// it was sent; only what the backup holds changes.
#include "backup/BackupState.h"

#include <gtest/gtest.h>

namespace dazur::backup {
namespace {

SoundDumpParameters Numbered() {
  SoundDumpParameters sound;
  // Each parameter p gets 0x40 + p, so every byte of the record can be traced back to its
  // parameter; for example, parameter 0x1B holds 0x5B.
  for (std::size_t p = 0; p < sound.size(); ++p) sound[p] = static_cast<std::uint8_t>(0x40 + p);
  return sound;
}

TEST(BackupStateTest, FetchedAndSentSoundsDifferOnlyInTheBytesADumpIsNotReadFor) {
  DeviceBackup backup;
  backup.sounds[kSnare - 1] = Numbered();
  backup.system[0x04] = 0x33;
  // Backup effects are indexed from parameter 0x09, so index 2 is parameter 0x0B; it lands in
  // EffectBlock[2].
  backup.effects[0x0B - 0x09] = 0x21;
  // Set 8's entry is there only to show that taking set 7 leaves other sets' entries out.
  backup.percSets[7][3] = PercSetEntry{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  backup.percSets[8][4] = PercSetEntry{15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};

  TDeviceState fetched, sent;
  // Snapshot of the untouched snare record, to check later which bytes a dump leaves alone.
  const SoundPartRecord before = fetched.PartRecord(kSnare);
  const TakenParts taken = TakeFetched(backup, fetched, 7);
  TakeSent(backup, sent, 7);

  EXPECT_TRUE(taken.system && taken.effects && taken.percSet && taken.sounds[kSnare - 1]);
  EXPECT_FALSE(taken.sounds[kKick - 1]);
  EXPECT_EQ(fetched.SystemBlock[4], 0x33);
  EXPECT_EQ(fetched.SystemBlock[3], 0) << "a value the backup lacks keeps its own";
  EXPECT_EQ(fetched.EffectBlock[2], 0x21);
  EXPECT_EQ(fetched.PercSetTable[3], backup.percSets[7][3]) << "the set asked for";
  EXPECT_EQ(fetched.PercSetTable[4], PercSetEntry{}) << "another set's entry is not taken";
  EXPECT_EQ(fetched.PartRecord(kKick), TDeviceState{}.PartRecord(kKick));

  const SoundPartRecord& dump = fetched.PartRecord(kSnare);
  const SoundPartRecord& block = sent.PartRecord(kSnare);
  // A part record holds parameter p at byte p + 1, because byte 0 holds the part number.
  for (std::size_t p = 0; p < 30; ++p) {
    EXPECT_EQ(block[p + 1], 0x40 + p) << "sent: every parameter, " << p;
    const bool readFromDump = (p >= 0x02 && p <= 0x19) || p == 0x1B || p == 0x1D;
    if (readFromDump) {
      EXPECT_EQ(dump[p + 1], 0x40 + p) << p;
    }
  }
  EXPECT_EQ(dump[1], 1) << "a dump marks parameter 00 as a fetched sound does";
  // Record bytes 0, 2, 27 and 29 are the part number and parameters 0x01, 0x1A and 0x1C; a dump is
  // not read for any of them, so they keep their earlier values.
  for (std::size_t kept : {0u, 2u, 27u, 29u}) EXPECT_EQ(dump[kept], before[kept]) << kept;
  EXPECT_EQ(block[0], kSnare);
}

}  // namespace
}  // namespace dazur::backup
