// The random sound window inside the whole application: what DO changes, shows and sends.
#include "editor/TfrmRndSound.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTest>
#include <QToolButton>
#include <set>

#include "widgets/TSlider.h"

#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

class TfrmRndSoundTest : public test::MainWindowFixture {
 protected:
  // WindowOf returns the random window through a base pointer. The cast assumes Window::RndSound
  // is a TfrmRndSound.
  TfrmRndSound& Random() const { return *static_cast<TfrmRndSound*>(app->WindowOf(Window::RndSound)); }
  void OpenRandom() { QTest::mouseClick(Find<QToolButton>("btRnd"), Qt::LeftButton); }
  void Tick(const char* control) {
    QCheckBox* box = Random().Box(control);
    ASSERT_NE(box, nullptr) << control;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // on the indicator
    // Tick is for unticked boxes only: clicking a ticked one would untick it and fail here.
    ASSERT_TRUE(box->isChecked()) << control;
  }
  void PressDo() { QTest::mouseClick(Random().findChild<QPushButton*>("btnOK"), Qt::LeftButton); }
  void PressAgain() { QTest::mouseClick(Random().findChild<QPushButton*>("btnAgain"), Qt::LeftButton); }
  widgets::TSlider* Strength() const { return Random().findChild<widgets::TSlider*>("sldAmount"); }
  QLabel* StrengthLabel() const { return Random().findChild<QLabel*>("lblAmountWert"); }
  TfrmMain& OpenConnectedWith(const std::string& settings) {
    // Both ports are named, so the window starts connected. Extra lines are appended, and
    // Open(true) reads the file.
    WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Device\n" + settings);
    TfrmMain& w = Open(true);
    backend->ClearSent();
    return w;
  }
  // Ctrl+R in the window, made the active one as a click on it would.
  static void CtrlR(QWidget* window) {
    window->show();
    window->activateWindow();
    // The test waits until the window is active before pressing the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
  }
  const History& Entries() const { return app->Main().Edits().history(); }
  // The block write of a part's record, addressed to the current part.
  Bytes BlockWrite(std::uint8_t part) const {
    // Eight header bytes with the part at index 6 come first, then record bytes 1 onward, then
    // 0xF7. Record byte i lands at index 7 + i, and a 31-byte record gives 8 + 30 + 1 = 39 bytes.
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
  // Both the part records and the work copy are snapshot, so any change DO makes is caught, sent
  // or not.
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
  // Byte i gets 30 + i, so putting byte 11 back exposes any other changed byte.
  for (std::size_t i = 1; i < snare.size(); ++i) snare[i] = static_cast<std::uint8_t>(30 + i);
  state.PartRecord(kSnare) = snare;
  w.SelectPart(kSnare);
  OpenRandom();
  Tick("chkFilterDrive");
  std::set<int> drives;
  // Three hundred presses at the default full strength should spread across 27..127.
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
    // The work copy follows the record after each DO.
    ASSERT_EQ(state.SoundWorkCopy, record);
    // The label is the value minus 27, so the lower end 27 shows 0.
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
  // Kick's cutoff goes from 0 to 1 after the window took its copy, so DO must build on the current
  // record.
  QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_Right);
  ASSERT_EQ(state.PartRecord(kKick)[12], 1);
  Tick("chkLevel");
  backend->ClearSent();
  PressDo();
  EXPECT_EQ(state.PartRecord(kKick)[12], 1);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "1");
  ASSERT_EQ(Sent().size(), 1u);
  // Record byte 12 sits at index 7 + 12 in the block write.
  EXPECT_EQ(Sent()[0][7 + 12], 1) << "the block write carries the edit";
}

TEST_F(TfrmRndSoundTest, APercussionWaveIsAPercSetOfTheWaveField) {
  TfrmMain& w = OpenConnected();
  OpenRandom();
  Tick("chkWave");
  // Flag 1 off gives 10 sets and on gives 20. Clearing the cached Percussion list makes the new
  // flags load the matching list.
  for (const auto& [flags, sets] : {std::pair{"00", 10}, std::pair{"10", 20}}) {
    state.CapabilityFlags = flags;
    state.WaveLists[kPercussion - 1].clear();
    w.SelectPart(kPercussion);
    std::set<int> waves;
    // Four hundred presses make drawing both ends of the list near certain.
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
  // expect takes one enabled/ticked pair per box, in the order of decided.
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
  // These ticks, made on Bass, must not survive the close and reopen that follow.
  for (const char* control : decided) Tick(control);
  QTest::mouseClick(Random().findChild<QPushButton*>("btnClose"), Qt::LeftButton);
  ASSERT_FALSE(Random().isVisible());

  state.CapabilityFlags = "00";
  w.SelectPart(kPercussion);
  OpenRandom();
  expect("Percussion, flag 1 off", {{false, false}, {false, false}, {false, false}, {false, false}});
  // The boxes follow the part while the window stays open: DO never varies what the part lacks.
  w.SelectPart(kBass);
  // Switching to Bass enables all four boxes but leaves them unticked.
  expect("part changed while open", {{true, false}, {true, false}, {true, false}, {true, false}});
  Tick("chkGlide");
  w.SelectPart(kKick);
  // Kick lacks Glide, so its box is disabled and the tick just made is dropped.
  expect("Kick while open", {{true, false}, {false, false}, {true, false}, {true, false}});
  w.SelectPart(kPercussion);
  QTest::mouseClick(Random().btExit, Qt::LeftButton);
  ASSERT_FALSE(Random().isVisible());

  state.CapabilityFlags = "10";
  w.SelectPart(kBass);
  OpenRandom();
  // With flag 1 set, Sustain and Release are off even for Bass.
  expect("Bass, flag 1 on", {{true, false}, {true, false}, {false, false}, {false, false}});
  state.CapabilityFlags = "00";
  // Hiding and reopening with flag 1 cleared shows the boxes set anew on show.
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
  // Both ticked parameters would change, but the block write fails. The record, the FilterDrive
  // slider at its initial 27 and the Cutoff label stay as before.
  PressDo();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(state.PartRecord(kKick), before);
  EXPECT_EQ(w.Slider("slbFilterDrive")->Position(), 27);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "0");
}

// The strength comes from the settings file, whole numbers 0 .. 100 only, and goes back there.
TEST_F(TfrmRndSoundTest, TheStrengthIsKeptInTheSettingsFile) {
  struct Case {
    const char* line;
    int shown;
  };
  // A missing line, a value above 100 or below 0, trailing text or an empty value all fall back to
  // 100.
  const Case cases[] = {{"", 100},      {"RandomAmount=35\n", 35},  {"RandomAmount=0\n", 0},
                        {"RandomAmount=100\n", 100}, {"RandomAmount=101\n", 100}, {"RandomAmount=-1\n", 100},
                        {"RandomAmount=50x\n", 100}, {"RandomAmount=\n", 100}};
  for (const Case& c : cases) {
    OpenConnectedWith(c.line);
    ASSERT_NE(Strength(), nullptr);
    EXPECT_EQ(Strength()->Position(), c.shown) << c.line;
    EXPECT_EQ(StrengthLabel()->text(), QString("%1 %").arg(c.shown)) << c.line;
    // Destroying the application makes the next Open read the settings file anew.
    app.reset();
  }
  OpenConnectedWith("RandomAmount=35\n");
  OpenRandom();
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(Strength());
  EXPECT_EQ(node->role(), QAccessible::Slider);
  EXPECT_EQ(node->text(QAccessible::Name), "Stärke");
  Strength()->setFocus();
  QTest::keyClick(Strength(), Qt::Key_Left);
  // One step left moves 35 to 34, seen at once through the accessibility value, the label and the
  // settings file.
  EXPECT_EQ(node->valueInterface()->currentValue().toInt(), 34);
  EXPECT_EQ(StrengthLabel()->text(), "34 %");
  EXPECT_NE(SettingsText().find("RandomAmount=34\n"), std::string::npos) << SettingsText();
  app.reset();
  Open(true);  // read again at the next start
  EXPECT_EQ(Strength()->Position(), 34);
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmRndSoundTest, AtZeroStrengthDoChangesAndSendsNothing) {
  OpenConnectedWith("RandomAmount=0\n");
  OpenRandom();
  // Five boxes are ticked, so zero strength overrides each. Nochmal afterwards must add no history
  // entry either.
  for (const char* control : {"chkCutoff", "chkLevel", "chkLFOWave", "chkVCAGate", "chkWave"}) Tick(control);
  const auto records = state.PartRecords;
  const std::size_t entries = Entries().Size();
  backend->ClearSent();
  PressDo();
  PressAgain();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(state.PartRecords, records);
  EXPECT_EQ(Entries().Size(), entries);
}

// Below full strength the sound moves from where it is; each ticked parameter stays in range.
TEST_F(TfrmRndSoundTest, ASmallStrengthStaysNearThePartsSound) {
  OpenConnectedWith("RandomAmount=10\n");
  SoundPartRecord kick = state.PartRecord(kKick);
  kick[12] = 64;  // cutoff
  state.PartRecord(kKick) = kick;
  // The panel is redrawn from the changed record before the window is opened.
  app->Main().RefreshSoundPanel();
  OpenRandom();
  Tick("chkCutoff");
  for (int press = 0; press < 50; ++press) {
    backend->ClearSent();
    PressDo();
    ASSERT_EQ(Sent(), std::vector<Bytes>{BlockWrite(kKick)});
    // Each DO starts from the last result, so the allowed distance from 64 grows per press: 20 at
    // the first, 69 at the fiftieth.
    EXPECT_LE(std::abs(state.PartRecord(kKick)[12] - 64), 20 + press) << "a walk of small steps";
  }
  EXPECT_NE(state.PartRecord(kKick)[12], 64);
}

// "Nochmal" takes the last DO back: one block write and the one entry now ends at the new sound,
// whose undo goes back to the sound before the first try. From the button, and Ctrl+R in both
// windows.
TEST_F(TfrmRndSoundTest, NochmalReplacesTheLastDoWithOneBlockWriteAndOneEntry) {
  TfrmMain& w = OpenConnectedWith("RandomAmount=60\n");
  OpenRandom();
  for (const char* control : {"chkCutoff", "chkReso", "chkLFOWave"}) Tick(control);
  const SoundPartRecord original = state.PartRecord(kKick);
  PressDo();
  // DO has added its entries, and every try below must leave this count unchanged.
  const std::size_t entries = Entries().Size();
  ASSERT_GE(entries, 1u);
  // Nochmal is reached by its button, by Ctrl+R in the random window and by Ctrl+R in the main
  // window.
  const std::function<void()> ways[] = {
      [&] { PressAgain(); },
      [&] { CtrlR(&Random()); },
      [&] { CtrlR(&w); },
  };
  std::set<SoundPartRecord> sounds;
  for (int round = 0; round < 4; ++round) {
    for (std::size_t way = 0; way < std::size(ways); ++way) {
      backend->ClearSent();
      ways[way]();
      ASSERT_EQ(Sent(), std::vector<Bytes>{BlockWrite(kKick)}) << "way " << way;
      ASSERT_EQ(Entries().Size(), entries);
      const HistoryEntry& top = Entries().At(entries - 1);
      // The top entry keeps the sound from before the first DO as its before-state and the latest
      // try as its after-state.
      EXPECT_TRUE(std::equal(top.WholeBefore().begin(), top.WholeBefore().end(), original.begin()));
      EXPECT_TRUE(std::equal(top.WholeAfter().begin(), top.WholeAfter().end(), state.PartRecord(kKick).begin()));
      sounds.insert(state.PartRecord(kKick));
    }
  }
  // Twelve tries at strength 60 must give more than 6 distinct records.
  EXPECT_GT(sounds.size(), 6u) << "each try draws anew";
  // Something after the last DO: it is not taken back, the try is an entry of its own.
  QTest::keyClick(w.Slider("slbLevel"), Qt::Key_Right);
  const std::size_t withEdit = Entries().Size();
  // The level after the key step is kept, to check that the new try leaves it untouched.
  const std::uint8_t level = state.PartRecord(kKick)[4];
  PressAgain();
  EXPECT_EQ(Entries().Size(), withEdit + 1);
  EXPECT_EQ(state.PartRecord(kKick)[4], level) << "the level is no box of the last DO";
  EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace dazur
