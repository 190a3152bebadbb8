/*
 * Drives the main editor window as a user would, by key and mouse clicks. MainWindowFixture
 * supplies the window, a backend that records and injects MIDI bytes, the shared state with part
 * records, capability flags and wave lists, and the collected error texts. Most tests check three
 * places together: the bytes sent, the stored part record and what the window shows. ClearSent
 * follows the setup so that only the bytes of the action under test are compared.
 */
#include "editor/TfrmMain.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

class TfrmMainTest : public test::MainWindowFixture {};

// One row per slider holds its wire byte in the edit message and its record byte, which is wire
// plus one in every row. It also holds the value and label expected after the step from 40 to 41.
struct SliderCase {
  const char* control;
  std::uint8_t wire;
  std::size_t recordByte;
  std::uint8_t value;  // after one step right from position 40
  const char* label;
};

// A key step from position 40 to 41 on the Bass part.
const SliderCase kSliderCases[] = {
    {"slbLevel", 0x03, 4, 41, "41"},         {"slbMixPan", 0x04, 5, 41, "L23"},
    {"slbFX1Send", 0x05, 6, 86, "86"},       {"slbFX2Send", 0x06, 7, 86, "86"},
    {"slbMixLevel", 0x07, 8, 86, "86"},      {"slbTune", 0x08, 9, 41, "-23"},
    {"slbFilterDrive", 0x0A, 11, 41, "14"},  {"slbCutoff", 0x0B, 12, 41, "41"},
    {"slbReso", 0x0C, 13, 41, "41"},         {"slbAttack", 0x0D, 14, 86, "86"},
    {"slbDecay", 0x0E, 15, 86, "86"},        {"slbSustain", 0x0F, 16, 86, "86"},
    {"slbRelease", 0x10, 17, 86, "86"},      {"slbVCF", 0x12, 19, 41, "41"},
    {"slbDynVCF", 0x13, 20, 41, "41"},       {"slbLFORate", 0x15, 22, 41, "41"},
    {"slbLFODepth", 0x16, 23, 41, "41"},     {"slbLFOPitch", 0x17, 24, 41, "41"},
    {"slbLFOFilter", 0x18, 25, 41, "41"},    {"slbLFOADSR", 0x19, 26, 41, "41"},
    {"slbGlideTime", 0x1B, 28, 41, "41"},    {"slbAccent", 0x1D, 30, 41, "41"},
};

// Position 41 gives value 41 on plain sliders and 127 - 41 = 86 on vertical ones. Tune reads 41 -
// 64 = -23, pan reads L23 (64 - 41), and FilterDrive keeps value 41 but reads 41 - 27 = 14.
TEST_F(TfrmMainTest, EverySliderSendsStoresAndLabels) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kBass);
  backend->ClearSent();
  for (const SliderCase& c : kSliderCases) {
    widgets::TSlider* slider = w.Slider(c.control);
    ASSERT_NE(slider, nullptr) << c.control;
    ASSERT_TRUE(slider->isEnabled()) << c.control;
    // The final count equals the row count, so SetPosition sends nothing and each key step sends
    // exactly one message.
    slider->SetPosition(40);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(Sent().back(), Edit(kBass, c.wire, c.value)) << c.control;
    EXPECT_EQ(state.PartRecord(kBass)[c.recordByte], c.value) << c.control;
    EXPECT_EQ(w.ValueLabel(c.control)->text(), c.label) << c.control;
  }
  EXPECT_EQ(Sent().size(), std::size(kSliderCases));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmMainTest, ChoiceControlsSendTheirValue) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kHihat);
  backend->ClearSent();
  auto* wave = Find<QComboBox>("cmbSound");
  // The programmatic setCurrentIndex only prepares the start. The Down key moves to index 2, which
  // is sent on wire 0x02 and stored in record byte 3.
  wave->setCurrentIndex(1);
  QTest::keyClick(wave, Qt::Key_Down);  // the third entry
  EXPECT_EQ(Sent().back(), Edit(kHihat, 0x02, 2));
  EXPECT_EQ(state.PartRecord(kHihat)[3], 2);

  // btSquare sends value 3 on wire 0x14, stored at record byte 21.
  QTest::mouseClick(Find<QToolButton>("btSquare"), Qt::LeftButton);
  EXPECT_EQ(Sent().back(), Edit(kHihat, 0x14, 3));
  EXPECT_EQ(state.PartRecord(kHihat)[21], 3);

  w.SelectPart(kSnare);
  backend->ClearSent();
  QTest::mouseClick(Find<QRadioButton>("rdbVCAGateOn"), Qt::LeftButton);
  EXPECT_EQ(Sent(), std::vector<Bytes>{Edit(kSnare, 0x11, 1)});
  EXPECT_EQ(state.PartRecord(kSnare)[18], 1);
  QTest::mouseClick(Find<QRadioButton>("rdbVCAGateOn"), Qt::LeftButton);
  EXPECT_EQ(Sent().size(), 1u) << "clicking the button already on sends nothing";

  w.SelectPart(kBass);
  backend->ClearSent();
  // rdbHP12 is filter type 2 on wire 0x09, stored at record byte 10.
  QTest::mouseClick(Find<QRadioButton>("rdbHP12"), Qt::LeftButton);
  EXPECT_EQ(Sent(), std::vector<Bytes>{Edit(kBass, 0x09, 2)});
  EXPECT_EQ(state.PartRecord(kBass)[10], 2);
}

// Each pair of buttons is a group of its own: the VCA gate pair does not share its exclusivity
// with Play/Stop Note, which sit on the same panel.
TEST_F(TfrmMainTest, VcaGatePairSwitchesBackAndForthOnItsOwn) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kSnare);
  backend->ClearSent();
  auto* on = Find<QRadioButton>("rdbVCAGateOn");
  auto* off = Find<QRadioButton>("rdbVCAGateOff");
  auto* play = Find<QPushButton>("btPlayNote");
  auto* stop = Find<QPushButton>("btStopNote");
  // The clicks go on, off, on. Each click appends one gate message, and the pair shows the last
  // value sent.
  const std::pair<QRadioButton*, std::uint8_t> clicks[] = {{on, 1}, {off, 0}, {on, 1}};
  std::vector<Bytes> expected;
  for (auto [button, value] : clicks) {
    QTest::mouseClick(button, Qt::LeftButton);
    expected.push_back(Edit(kSnare, 0x11, value));
    EXPECT_EQ(Sent(), expected) << button->text().toStdString();
    EXPECT_EQ(on->isChecked(), value == 1) << button->text().toStdString();
    EXPECT_EQ(off->isChecked(), value == 0) << button->text().toStdString();
    // Play and Stop exclude only each other, so exactly one of them is down whatever the gate pair
    // does.
    EXPECT_NE(play->isChecked(), stop->isChecked()) << "the note pair keeps one button down";
  }
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(on->isChecked()) << "a test note leaves the gate alone";
  EXPECT_TRUE(play->isChecked());
  EXPECT_FALSE(stop->isChecked());

  // A part change that flips the gate shows it and sends nothing.
  state.PartRecord(kHihat)[18] = 0;
  // Stop is clicked before ClearSent so its note-off is not counted, and it stays down for the
  // check after switching back.
  QTest::mouseClick(stop, Qt::LeftButton);
  backend->ClearSent();
  // Hihat's gate byte 0 makes the refresh check Off, and that programmatic change must not reach
  // the send path.
  w.SelectPart(kHihat);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(off->isChecked());
  EXPECT_FALSE(on->isChecked());
  w.SelectPart(kSnare);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(on->isChecked());
  EXPECT_TRUE(stop->isChecked()) << "the refresh leaves the note pair alone";
  // And the user's clicks still send as before.
  QTest::mouseClick(off, Qt::LeftButton);
  EXPECT_EQ(Sent(), std::vector<Bytes>{Edit(kSnare, 0x11, 0)});
}

TEST_F(TfrmMainTest, ValueLabelsOfTheVerticalSlidersSitAboveThem) {
  TfrmMain& w = Open();
  // Envelope labels sit at y 14 and mix and FX labels at y 16, and each label's bottom edge may
  // not reach below the top of its slider.
  const std::pair<const char*, int> rows[] = {
      {"slbAttack", 14}, {"slbDecay", 14}, {"slbSustain", 14}, {"slbRelease", 14},
      {"slbMixLevel", 16}, {"slbFX1Send", 16}, {"slbFX2Send", 16},
  };
  for (auto [control, y] : rows) {
    EXPECT_EQ(w.ValueLabel(control)->y(), y) << control;
    EXPECT_LE(w.ValueLabel(control)->geometry().bottom(), w.Slider(control)->y()) << control << " covers its slider";
  }
}

// One row per part says whether Tune, Glide, the filter type group, Set and Sustain with the
// Release label are enabled.
struct Availability {
  int part;
  bool tune, glide, filterType, set, sustain;
};

TEST_F(TfrmMainTest, PartsOfferTheirControls) {
  // Only Percussion turns off Tune and Sustain and offers Set. Only Bass has Glide and the filter
  // type group.
  const Availability table[] = {
      {kKick, true, false, false, false, true},  {kSnare, true, false, false, false, true},
      {kHihat, true, false, false, false, true}, {kPercussion, false, false, false, true, false},
      {kBass, true, true, true, false, true},
  };
  TfrmMain& w = Open();
  for (const Availability& a : table) {
    w.SelectPart(a.part);
    EXPECT_EQ(w.Slider("slbTune")->isEnabled(), a.tune) << a.part;
    EXPECT_EQ(Find("lblTuneWert")->isEnabled(), a.tune) << a.part;
    EXPECT_EQ(w.Slider("slbGlideTime")->isEnabled(), a.glide) << a.part;
    EXPECT_EQ(Find("lblGlideTime")->isEnabled(), a.glide) << a.part;
    EXPECT_EQ(Find("grbFiltertyp")->isEnabled(), a.filterType) << a.part;
    EXPECT_EQ(Find("btSet")->isEnabled(), a.set) << a.part;
    EXPECT_EQ(w.Slider("slbSustain")->isEnabled(), a.sustain) << a.part;
    EXPECT_EQ(Find("lblRelease")->isEnabled(), a.sustain) << a.part;
  }
  // With flag 1 set, part selection leaves Sustain and Release as they are.
  w.SelectPart(kPercussion);
  // The first character of CapabilityFlags is flag 1. Percussion disabled Sustain, and with flag 1
  // set, selecting Kick does not enable it again.
  state.CapabilityFlags = "10";
  w.SelectPart(kKick);
  EXPECT_FALSE(w.Slider("slbSustain")->isEnabled()) << "still as Percussion left it";
  // With flag 1 cleared, the selection enables the envelope again, Release included.
  state.CapabilityFlags = "00";
  w.SelectPart(kKick);
  EXPECT_TRUE(w.Slider("slbRelease")->isEnabled());
}

TEST_F(TfrmMainTest, WaveListsFollowTheFlags) {
  TfrmMain& w = Open();
  auto* wave = Find<QComboBox>("cmbSound");
  // Record byte 3 holds the wave index, so 7 must return as the current index of the 10-entry
  // Percussion list.
  state.PartRecord(kPercussion)[3] = 7;
  w.SelectPart(kPercussion);
  ASSERT_EQ(wave->count(), 10);
  EXPECT_EQ(wave->itemText(9), "Perc.Set 9");
  EXPECT_EQ(wave->currentIndex(), 7);
  w.SelectPart(kKick);
  EXPECT_EQ(wave->count(), 4);
  EXPECT_EQ(wave->itemText(0), "WaveKick 0");

  state.CapabilityFlags = "11";
  // Clearing every cached list forces a reload, so the new flags choose which files are read.
  for (auto& list : state.WaveLists) list.clear();
  w.SelectPart(kPercussion);
  EXPECT_EQ(wave->count(), 20);
  EXPECT_EQ(wave->itemText(19), "Perc.Set 19");
  w.SelectPart(kKick);
  EXPECT_EQ(wave->itemText(0), "WaveKickExt 0");
  w.SelectPart(kBass);
  EXPECT_EQ(wave->itemText(0), "WaveBassExt 0");
  state.CapabilityFlags = "10";
  // Only the Bass list is cleared, so only Bass reloads. With flag 2 off it picks the plain
  // WaveBass file.
  state.WaveLists[kBass - 1].clear();
  w.SelectPart(kBass);
  EXPECT_EQ(wave->itemText(0), "WaveBass 0") << "the Bass list follows flag 2";

  // A list is loaded once: a changed file is not read again on the next selection.
  WriteList("WaveBass", 9);
  // WaveLists still holds the 4-entry list, so the 9-entry file written just before is not read.
  w.SelectPart(kBass);
  EXPECT_EQ(wave->count(), 4);
}

TEST_F(TfrmMainTest, MissingListFileIsReportedAndRetriedOnTheNextSelection) {
  // Only WaveSnare is removed, so Kick loads and the Snare button is the first to fail.
  std::filesystem::remove("WaveSnare");
  TfrmMain& w = Open();
  w.SelectPart(kKick);
  QTest::mouseClick(Find<QPushButton>("btSnare"), Qt::LeftButton);
  EXPECT_EQ(errors, QStringList{"Datei WaveSnare kann nicht geöffnet werden."});
  // The part changes although its list failed, while the combo box keeps the old items.
  EXPECT_EQ(state.CurrentPart, kSnare);
  EXPECT_EQ(Find<QComboBox>("cmbSound")->itemText(0), "WaveKick 0") << "the field still shows the previous part";
  WriteList("WaveSnare", 3);
  // A failed load leaves no cached list, so this click reads the now-present file and raises no
  // second error.
  QTest::mouseClick(Find<QPushButton>("btSnare"), Qt::LeftButton);
  EXPECT_EQ(Find<QComboBox>("cmbSound")->count(), 3);
  EXPECT_EQ(errors.size(), 1);
}

// Showing a sound is not an edit: a part chosen, a dump shown, a refresh never write to the device,
// whatever the radio buttons had to change to show it.
TEST_F(TfrmMainTest, ShowingAPartOrAnUnaskedDumpSendsNothing) {
  TfrmMain& w = OpenConnected();
  // Gate = part % 2 and filter type = part % 3 give parts different radio states, so selections
  // must redraw them from the record.
  for (int part = kKick; part <= kBass; ++part) {
    state.PartRecord(part)[18] = static_cast<std::uint8_t>(part % 2);  // VCA gate
    state.PartRecord(part)[10] = static_cast<std::uint8_t>(part % 3);  // filter type
  }
  state.PartRecord(kSnare)[22] = 125;  // an LFO rate beyond the slider's range
  // The order goes back and forth between parts, so most switches flip some radio button.
  for (int part : {kSnare, kBass, kHihat, kPercussion, kKick, kBass, kSnare}) {
    w.SelectPart(part);
    EXPECT_EQ(Find<QRadioButton>("rdbVCAGateOn")->isChecked(), part % 2 == 1) << part;
  }
  // Snare, the last part selected, stores LFO rate 125. It is drawn at the slider's maximum 120
  // and not written back.
  EXPECT_EQ(w.Slider("slbLFORate")->Position(), 120);
  EXPECT_EQ(w.ValueLabel("slbLFORate")->text(), "120");
  EXPECT_EQ(state.PartRecord(kSnare)[22], 125) << "the stored value stays";
  w.SelectPart(kBass);
  EXPECT_TRUE(Find<QRadioButton>("rdbHP12")->isChecked()) << "Bass's filter type 2";

  // A dump the device sends by itself, flipping the gate and the filter type, is shown only.
  Bytes dump = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, kBass, 0x00};
  // Parameter bytes follow an 8-byte header, so wire w sits at index 8 + w, the same place as
  // record byte w + 1 in a block write.
  for (int p = 0; p < 39; ++p) dump.push_back(0);
  dump[8 + 0x11] = 0;  // gate off
  dump[8 + 0x09] = 1;  // LP12
  dump.push_back(0xF7);
  state.ExpectedReply = kReplySound;
  backend->Inject(0, dump);
  // The injected dump is delivered through the event loop, so the test waits up to 2000 ms for
  // LP12 before checking the rest.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QRadioButton>("rdbLP12")->isChecked(); }, 2000));
  EXPECT_TRUE(Find<QRadioButton>("rdbVCAGateOff")->isChecked());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TfrmMainTest, GetTempWithoutPortsSendsNothingAndSaysWhy) {
  // With MidiIn=None there is no input port, so a request that needs an answer goes out nowhere.
  WriteSettings("[Settings]\nMidiIn=None\nMidiOut=Device\n");
  TfrmMain& w = Open(true);
  backend->ClearSent();
  EXPECT_EQ(w.StatusBar()->PanelText(3), "");
  QTest::mouseClick(Find<QPushButton>("btGetSound"), Qt::LeftButton);
  EXPECT_TRUE(Sent().empty());
  // The expected reply kind is recorded although nothing was sent.
  EXPECT_EQ(state.ExpectedReply, kReplySound);
  EXPECT_EQ(w.StatusBar()->PanelText(3), "Keine MIDI-Ports gewählt");
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmMainTest, TestNotesGoOutOnThePartsChannel) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kBass);
  backend->ClearSent();
  QTest::mouseClick(Find<QPushButton>("btPlayNote"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("btStopNote"), Qt::LeftButton);
  // In MIDI, 0x9n is note-on and 0x8n note-off on channel n. Bass uses channel 4 with note 72 at
  // velocity 127.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x94, 72, 127}, {0x84, 72, 127}}));
}

// A note-off goes where its note-on went: a part switch ends the note first, and "Alle Noten
// aus" (or Escape) ends every note the program started and then the part channels' notes.
TEST_F(TfrmMainTest, NoNoteOutlivesItsPart) {
  TfrmMain& w = OpenConnected();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* play = Find<QPushButton>("btPlayNote");
  auto* stop = Find<QPushButton>("btStopNote");
  // Play starts the note on Kick's channel 0. The Bass click first sends its note-off 0x80 and
  // puts Stop down.
  QTest::mouseClick(play, Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("btBass"), Qt::LeftButton);
  EXPECT_TRUE(stop->isChecked()) << "the switch ended the note";
  // Stop, though already down, still sends a note-off on the new part's channel, 0x84.
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 72, 127}, {0x80, 72, 127}, {0x84, 72, 127}}));

  // The expected sequence is the note-off for the started Snare note (0x81), then controller 123
  // with value 0 on channels 0 to 4.
  const std::vector<Bytes> allOff = {{0x81, 72, 127}, {0xB0, 123, 0}, {0xB1, 123, 0}, {0xB2, 123, 0},
                                     {0xB3, 123, 0}, {0xB4, 123, 0}};
  auto* button = Find<QPushButton>("btAllNotesOff");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Alle Noten aus");
  EXPECT_EQ(button->accessibleName(), "Alle Noten aus");
  // The button is checked first, then Escape on a slider. Each round starts a fresh Snare note.
  for (bool byKey : {false, true}) {
    QTest::mouseClick(Find<QPushButton>("btSnare"), Qt::LeftButton);
    QTest::mouseClick(play, Qt::LeftButton);
    backend->ClearSent();
    if (byKey) {
      QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_Escape);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(Sent(), allOff) << (byKey ? "Escape" : "button");
    EXPECT_TRUE(stop->isChecked());
  }
}

TEST_F(TfrmMainTest, SetSendsThePercussionPartsPercSet) {
  TfrmMain& w = OpenConnected();
  state.PartRecord(kPercussion)[3] = 5;
  w.SelectPart(kPercussion);
  backend->ClearSent();
  // The perc set window is modal: closed with X, it hands back the set the part had.
  QTimer::singleShot(0, [&] { app->WindowOf(Window::PercSet)->btExit->click(); });
  QTest::mouseClick(Find<QPushButton>("btSet"), Qt::LeftButton);
  // Closed by btExit, the window hands back set 5, which is sent on wire 0x02 and shown as index
  // 5.
  EXPECT_EQ(Sent(), std::vector<Bytes>{Edit(kPercussion, 0x02, 5)});
  EXPECT_EQ(Find<QComboBox>("cmbSound")->currentIndex(), 5);
}

TEST_F(TfrmMainTest, FailedSendKeepsRecordAndLabelAndShowsTheError) {
  TfrmMain& w = Open();  // no port open
  widgets::TSlider* cutoff = w.Slider("slbCutoff");
  // Kick is current and its cutoff byte 12 is 0. The step from 10 to 11 fails because no output is
  // open.
  cutoff->SetPosition(10);
  QTest::keyClick(cutoff, Qt::Key_Right);
  EXPECT_EQ(errors, QStringList{"Kein MIDI-Ausgang gewählt."});
  // Record and label stay at 0 while the slider keeps 11, so the display and the record may differ
  // after a failed send.
  EXPECT_EQ(state.PartRecord(kKick)[12], 0);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "0");
  EXPECT_EQ(cutoff->Position(), 11) << "the slider shows where the user put it";
}

TEST_F(TfrmMainTest, ReturnPressesNothingAndEscapeEndsTheNotesOnly) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kSnare);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // A button that had the focus once must not become the target of Return.
  QTest::mouseClick(Find<QPushButton>("btPlayNote"), Qt::LeftButton);
  backend->ClearSent();
  // Both Return keys go to the focused slider, and neither may press Play or send anything.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    w.Slider("slbCutoff")->setFocus();
    QTest::keyClick(w.Slider("slbCutoff"), key);
  }
  EXPECT_TRUE(Sent().empty());
  QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_Escape);
  ASSERT_FALSE(Sent().empty());
  // Escape first ends the Snare note that Play started (0x81 on channel 1). The part and the
  // window stay.
  EXPECT_EQ(Sent().front(), (Bytes{0x81, 72, 127}));
  EXPECT_EQ(state.CurrentPart, kSnare);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(TfrmMainTest, IdentityReplyShowsTheVersionAndReloadsTheKickList) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kBass);
  backend->Inject(0, Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7});
  // The reply is handled through the event loop, so the test waits for panel 2 to show the
  // version.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.StatusBar()->PanelText(2) == "RomVers: 1.25"; }, 2000));
  // After this reply the LFO group and its rate slider are disabled.
  EXPECT_FALSE(Find("grbLFO")->isEnabled());
  EXPECT_FALSE(w.Slider("slbLFORate")->isEnabled());
  EXPECT_EQ(Find<QComboBox>("cmbSound")->itemText(0), "WaveBass 0") << "Bass is on screen: its waves stay named";
  w.SelectPart(kKick);
  EXPECT_EQ(Find<QComboBox>("cmbSound")->itemText(0), "WaveKick 0") << "the basic list, flag 1 being off";
  EXPECT_EQ(Find<QComboBox>("cmbSound")->count(), 4);

  // A reply after a reconnect refills the field and shows the wave the Kick plays, not the first.
  state.PartRecord(kKick)[3] = 2;
  // The Kick record now holds wave 2. The second reply differs from the first in bytes 7 and 13.
  w.RefreshSoundPanel();
  w.Protocol().RequestIdentity();
  backend->Inject(0, Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02, 0x06, 0xF7});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.StatusBar()->PanelText(2) == "RomVers: 1.26"; }, 2000));
  // After the second reply the Kick field loads the Ext list and selects index 2 from the record
  // instead of index 0.
  EXPECT_EQ(Find<QComboBox>("cmbSound")->itemText(0), "WaveKickExt 0");
  EXPECT_EQ(Find<QComboBox>("cmbSound")->currentIndex(), 2);
}

// Started where the list files are missing: the device's answer is taken all the same, and the
// missing file is said once, not at every reply.
TEST_F(TfrmMainTest, AMissingKickListCostsNeitherTheReplyNorMoreThanOneBox) {
  // Both Kick list files are removed before start, so the Kick list cannot load.
  for (const char* name : {"WaveKick", "WaveKickExt"}) std::filesystem::remove(name);
  TfrmMain& w = OpenConnected();
  const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};
  // The same reply arrives three times, each after its own request. ProcessPendingEvents lets all
  // the reply's work run before the next round.
  for (int i = 0; i < 3; ++i) {
    w.Protocol().RequestIdentity();
    backend->Inject(0, reply);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.StatusBar()->PanelText(2) == "RomVers: 1.25"; }, 2000));
    test::ProcessPendingEvents();
  }
  // Three replies yield a single error, and it names WaveKickExt only.
  EXPECT_EQ(errors, QStringList{"Datei WaveKickExt kann nicht geöffnet werden."});
  EXPECT_EQ(state.CapabilityFlags, "10");
  QTest::qWait(2300);  // past the time a reply is waited for
  EXPECT_EQ(w.StatusBar()->PanelText(3), "") << "the device answered";
}

// Only the list's entries can be chosen: typed text would show a wave the device does not play.
TEST_F(TfrmMainTest, TheWaveFieldTakesNoTypedText) {
  TfrmMain& w = OpenConnected();
  auto* wave = Find<QComboBox>("cmbSound");
  // The field is not editable, so typed keys only search the items and Return adds nothing.
  EXPECT_FALSE(wave->isEditable());
  w.show();
  wave->setFocus();
  QTest::keyClicks(wave, "Foobar");
  QTest::keyClick(wave, Qt::Key_Return);
  EXPECT_NE(wave->currentText(), "Foobar");
  EXPECT_EQ(wave->findText("Foobar"), -1);
}

}  // namespace
}  // namespace dazur

namespace dazur {
namespace {

class TfrmMainKeysTest : public test::MainWindowFixture {};

// The frequent actions have keys, and the buttons' tooltips name them.
TEST_F(TfrmMainKeysTest, KeysReachTheActionsTheirButtonsName) {
  TfrmMain& w = OpenConnected();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QWidget* focus = w.Slider("slbLevel");
  // Ctrl+PageDown moves to the next part and Ctrl+PageUp to the previous one, wrapping at Kick.
  QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(state.CurrentPart, kSnare);
  QTest::keyClick(focus, Qt::Key_PageUp, Qt::ControlModifier);
  QTest::keyClick(focus, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(state.CurrentPart, kBass) << "round from Kick to Bass";
  backend->ClearSent();
  QTest::keyClick(focus, Qt::Key_F5);
  // F5 sends the sound request for the current part, which appears at index 6.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, kBass, 0x00, 0x00, 0x00, 0x27, 0xF7}}));
  // Tooltips name the key in parentheses, while the accessible name leaves it out.
  EXPECT_EQ(Find<QToolButton>("btOpen")->toolTip(), "Sound öffnen... (Ctrl+O)");
  EXPECT_EQ(Find<QToolButton>("btOpen")->accessibleName(), "Sound öffnen...");
  EXPECT_EQ(Find<QPushButton>("btGetSound")->toolTip(), "Temporären Sound anfordern (F5)");
}

}  // namespace
}  // namespace dazur
