// The random sound window inside the whole application: what DO changes, shows and sends.
#include "editor/TfrmRndSound.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <set>

#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

class TfrmRndSoundTest : public test::MainWindowFixture {
 protected:
  TfrmRndSound& Random() const { return *static_cast<TfrmRndSound*>(app->WindowOf(Window::RndSound)); }
  void OpenRandom() { QTest::mouseClick(Find<QToolButton>("btRnd"), Qt::LeftButton); }
  void Tick(const char* control) {
    QCheckBox* box = Random().Box(control);
    ASSERT_NE(box, nullptr) << control;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // on the indicator
    ASSERT_TRUE(box->isChecked()) << control;
  }
  void PressDo() { QTest::mouseClick(Random().findChild<QPushButton*>("btnOK"), Qt::LeftButton); }
  // The block write of a part's record, addressed to the current part.
  Bytes BlockWrite(std::uint8_t part) const {
    Bytes bytes{0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, part, 0x00};
    const SoundPartRecord& record = state.PartRecord(part);
    bytes.insert(bytes.end(), record.begin() + 1, record.end());
    bytes.push_back(0xF7);
    return bytes;
  }
};

TEST_F(TfrmRndSoundTest, NothingTickedChangesAndSendsNothing) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kBass);
  OpenRandom();
  ASSERT_TRUE(Random().isVisible());
  const auto records = state.PartRecords;
  const SoundPartRecord workCopy = state.SoundWorkCopy;
  backend->ClearSent();
  PressDo();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(state.PartRecords, records);
  EXPECT_EQ(state.SoundWorkCopy, workCopy);
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmRndSoundTest, FilterDriveAloneVariesByte11From27To127InOneBlockWrite) {
  TfrmMain& w = OpenConnected();
  SoundPartRecord snare{};
  for (std::size_t i = 1; i < snare.size(); ++i) snare[i] = static_cast<std::uint8_t>(30 + i);
  state.PartRecord(kSnare) = snare;
  w.SelectPart(kSnare);
  OpenRandom();
  Tick("chkFilterDrive");
  std::set<int> drives;
  for (int press = 0; press < 300; ++press) {
    backend->ClearSent();
    PressDo();
    const SoundPartRecord& record = state.PartRecord(kSnare);
    drives.insert(record[11]);
    ASSERT_EQ(Sent(), std::vector<Bytes>{BlockWrite(kSnare)});
    ASSERT_EQ(Sent()[0].size(), 39u);
    SoundPartRecord others = record;
    others[11] = snare[11];
    ASSERT_EQ(others, snare) << "only the drive may change";
    ASSERT_EQ(state.SoundWorkCopy, record);
    ASSERT_EQ(w.ValueLabel("slbFilterDrive")->text(), QString::number(record[11] - 27)) << "shown in the main window";
  }
  EXPECT_GE(*drives.begin(), 27);
  EXPECT_LE(*drives.rbegin(), 127);
  EXPECT_GT(drives.size(), 50u) << "spread over the range";
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmRndSoundTest, AnEditMadeAfterOpeningSurvivesADoThatDoesNotTickIt) {
  TfrmMain& w = OpenConnected();
  OpenRandom();  // the main window copies the record into the work copy here
  QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_Right);
  ASSERT_EQ(state.PartRecord(kKick)[12], 1);
  Tick("chkLevel");
  backend->ClearSent();
  PressDo();
  EXPECT_EQ(state.PartRecord(kKick)[12], 1);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "1");
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0][7 + 12], 1) << "the block write carries the edit";
}

TEST_F(TfrmRndSoundTest, APercussionWaveIsAPercSetOfTheWaveField) {
  TfrmMain& w = OpenConnected();
  OpenRandom();
  Tick("chkWave");
  for (const auto& [flags, sets] : {std::pair{"00", 10}, std::pair{"10", 20}}) {
    state.CapabilityFlags = flags;
    state.WaveLists[kPercussion - 1].clear();
    w.SelectPart(kPercussion);
    std::set<int> waves;
    for (int press = 0; press < 400; ++press) {
      PressDo();
      waves.insert(state.PartRecord(kPercussion)[3]);
    }
    EXPECT_EQ(*waves.begin(), 0) << flags;
    EXPECT_EQ(*waves.rbegin(), sets - 1) << flags;
  }
}

TEST_F(TfrmRndSoundTest, ShowingTheWindowSetsWhichBoxesThePartOffers) {
  TfrmMain& w = OpenConnected();
  const char* const decided[] = {"chkTune", "chkGlide", "chkSustain", "chkRelease"};
  auto expect = [&](const char* when, std::initializer_list<std::pair<bool, bool>> enabledTicked) {
    auto it = enabledTicked.begin();
    for (const char* control : decided) {
      EXPECT_EQ(Random().Box(control)->isEnabled(), it->first) << when << ": " << control << " enabled";
      EXPECT_EQ(Random().Box(control)->isChecked(), it->second) << when << ": " << control << " ticked";
      ++it;
    }
  };
  w.SelectPart(kBass);
  OpenRandom();
  for (const char* control : decided) Tick(control);
  QTest::mouseClick(Random().findChild<QPushButton*>("btnClose"), Qt::LeftButton);
  ASSERT_FALSE(Random().isVisible());

  state.CapabilityFlags = "00";
  w.SelectPart(kPercussion);
  OpenRandom();
  expect("Percussion, flag 1 off", {{false, false}, {false, false}, {false, false}, {false, false}});
  // The boxes follow the part while the window stays open: DO never varies what the part lacks.
  w.SelectPart(kBass);
  expect("part changed while open", {{true, false}, {true, false}, {true, false}, {true, false}});
  Tick("chkGlide");
  w.SelectPart(kKick);
  expect("Kick while open", {{true, false}, {false, false}, {true, false}, {true, false}});
  w.SelectPart(kPercussion);
  QTest::mouseClick(Random().btExit, Qt::LeftButton);
  ASSERT_FALSE(Random().isVisible());

  state.CapabilityFlags = "10";
  w.SelectPart(kBass);
  OpenRandom();
  expect("Bass, flag 1 on", {{true, false}, {true, false}, {false, false}, {false, false}});
  state.CapabilityFlags = "00";
  Random().hide();
  OpenRandom();
  expect("Bass, flag 1 off", {{true, false}, {true, false}, {true, false}, {true, false}});
}

// A variation the device never got is not the part's sound: the window keeps what it plays.
TEST_F(TfrmRndSoundTest, ASendFailureIsShownAndLeavesTheSoundAsItWas) {
  TfrmMain& w = Open();  // no output port
  OpenRandom();
  Tick("chkFilterDrive");
  Tick("chkCutoff");
  const SoundPartRecord before = state.PartRecord(kKick);
  PressDo();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(state.PartRecord(kKick), before);
  EXPECT_EQ(w.Slider("slbFilterDrive")->Position(), 27);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "0");
}

}  // namespace
}  // namespace dazur
