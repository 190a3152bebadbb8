// The percussion set window on the virtual device: the slider family, the instrument list, the
// keyboard, GET and Auto GET, set files, and what OK and X hand back to the main window.
#include "settings/TfrmPercSet.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "editor/SoundFiles.h"
#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

// Opens the main window on the virtual device and gives each test the percussion set window. It
// also builds the messages the tests expect and answers the file dialog.
class TfrmPercSetTest : public test::MainWindowFixture {
 protected:
  // The window as the SET button opens it, without the modal loop, on the Percussion part's set.
  TfrmPercSet& OpenPercSet(std::uint8_t set = 3) {
    // Writes settings with both ports on the virtual device, runs the start-up and clears what it
    // sent.
    OpenConnected();
    // Byte 3 of the Percussion part's record is the set the window takes when it is shown, so it
    // must be written before show().
    state.PartRecord(kPercussion)[3] = set;
    // The window belongs to the application and is looked up, not created; show() here runs
    // without the modal loop that SET would start.
    percSet = static_cast<TfrmPercSet*>(app->WindowOf(Window::PercSet));
    percSet->show();
    // Cleared so that Sent() in a test holds only what the test's own actions sent.
    backend->ClearSent();
    return *percSet;
  }
  template <typename T = QWidget>
  T* In(const char* name) const {
    // Looks the child up by object name; a wrong name or type gives nullptr.
    return percSet->findChild<T*>(name);
  }
  void ClickKey(const char* key) { QTest::mouseClick(In<QPushButton>(key), Qt::LeftButton); }
  // A parameter edit for one slot of a set: the set goes in as 0x50 + set and the value as two
  // nibbles. For example, set 3, value 127 gives 0x53 and then 7, 15.
  static Bytes Param(std::uint8_t set, std::uint8_t slot, std::uint8_t p, std::uint8_t value) {
    return {0xF0, 0x3F, 0x00, 0x25, 0x44, static_cast<std::uint8_t>(0x50 + set), slot, p,
            static_cast<std::uint8_t>(value / 16), static_cast<std::uint8_t>(value % 16), 0xF7};
  }
  // The request for a whole set, with the set in the same 0x50 + set byte as an edit.
  static Bytes Request(std::uint8_t set) {
    return {0xF0, 0x3F, 0x00, 0x25, 0x52, static_cast<std::uint8_t>(0x50 + set), 0, 0, 0, 0, 0x48, 0xF7};
  }
  // Entry values as the device encodes them: each parameter as two nibbles.
  static PercSetEntry Entry(std::array<int, 6> values) {
    // Twelve bytes, filled in the order instrument, level, panning, FX1, FX2 and tune. For
    // example, level 100 lands in bytes 2 and 3 as 6 and 4.
    PercSetEntry entry{};
    for (std::size_t p = 0; p < 6; ++p) {
      entry[2 * p] = static_cast<std::uint8_t>(values[p] / 16);
      entry[2 * p + 1] = static_cast<std::uint8_t>(values[p] % 16);
    }
    return entry;
  }
  // The file dialog answers with this file and remembers how it was prepared.
  void AnswerDialogWith(const QString& file) {
    // Replaces the dialog's run: each call records the title the window gave the dialog and
    // returns the file as if the user had chosen it.
    window->FileDialogs().RunDialog = [this, file](QFileDialog& dialog) {
      dialogTitles << dialog.windowTitle();
      return file;
    };
  }
  TfrmPercSet* percSet = nullptr;
  QStringList dialogTitles;
};

// One key press on a slider, starting from a set position, with the parameter number, value and
// label that it must produce.
struct SliderStep {
  const char* control;
  int from;
  Qt::Key key;
  std::uint8_t parameter;
  std::uint8_t value;
  const char* label;
};

TEST_F(TfrmPercSetTest, EverySliderSendsItsParameterStoresItsNibblesAndLabelsItsValue) {
  // Tune is labelled as value - 64 and stops at 40 and 88, for example 65 gives "+1". Panning
  // shows 0 and 3 as OUT2, 64 as CEN and 127 as OUT4. Home and End go to each slider's ends.
  const SliderStep steps[] = {
      {"slbLevel", 40, Qt::Key_Right, 1, 41, "41"},       {"slbLevel", 120, Qt::Key_End, 1, 127, "127"},
      {"slbTune", 64, Qt::Key_Right, 5, 65, "+1"},        {"slbTune", 41, Qt::Key_Home, 5, 40, "-24"},
      {"slbTune", 88, Qt::Key_Right, 5, 88, "+24"},       {"slbPanning", 5, Qt::Key_Home, 2, 0, "OUT2"},
      {"slbPanning", 63, Qt::Key_Right, 2, 64, "CEN"},    {"slbPanning", 100, Qt::Key_End, 2, 127, "OUT4"},
      {"slbPanning", 4, Qt::Key_Left, 2, 3, "OUT2"},      {"slbFX1Send", 17, Qt::Key_Right, 3, 18, "18"},
      {"slbFX2Send", 1, Qt::Key_Left, 4, 0, "0"},
  };
  TfrmPercSet& w = OpenPercSet(3);
  // Note 5 selects slot 5, so every edit below goes to slot 5 of set 3.
  ClickKey("btF");  // note 5
  // Drops the note the key played, so that only slider messages are counted.
  backend->ClearSent();
  for (const SliderStep& s : steps) {
    widgets::TSlider* slider = w.Slider(s.control);
    ASSERT_NE(slider, nullptr) << s.control;
    // Setting the position sends nothing; only the key press sends, as the count after the loop
    // shows.
    slider->SetPosition(s.from);
    QTest::keyClick(slider, s.key);
    EXPECT_EQ(Sent().back(), Param(3, 5, s.parameter, s.value)) << s.control << " from " << s.from;
    EXPECT_EQ(EntryValue(state.PercSetTable[5], s.parameter), s.value) << s.control;
    EXPECT_EQ(w.ValueLabel(s.control)->text(), s.label) << s.control << " from " << s.from;
  }
  // Exactly one message per key press: SetPosition sends nothing, and no note is played.
  EXPECT_EQ(Sent().size(), std::size(steps)) << "no note is played on a slider change";
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmPercSetTest, ShowingAnEntrySetsEveryControlAndSendsNothing) {
  struct Shown {
    std::array<int, 6> values;  // instrument, level, panning, FX1, FX2, tune
    const char* instrument;
    int tunePosition;
    const char* tune;
    const char* panning;
  };
  // Tune 30 sits below the slider's range, so the slider stops at 40 while the label still shows
  // 30 - 64 = -34. Tune 100 goes to 88 and shows "+36". The fixture's WavePerc list has 4 lines,
  // so instrument 37 has no name and no row.
  const Shown cases[] = {
      {{2, 100, 64, 0, 7, 64}, "WavePerc 2", 64, "0", "CEN"},
      {{0, 5, 0, 1, 2, 30}, "WavePerc 0", 40, "-34", "OUT2"},  // a tune below the slider's range
      {{3, 127, 125, 0, 0, 100}, "WavePerc 3", 88, "+36", "OUT1"},
      {{37, 0, 126, 0, 0, 88}, "Nr. 37", 88, "+24", "OUT3"},  // no name for the instrument
  };
  TfrmPercSet& w = OpenPercSet();
  for (const Shown& c : cases) {
    // Slot 4 is written straight into the table, so only ShowPercSetEntry can bring it onto the
    // controls.
    state.PercSetTable[4] = Entry(c.values);
    w.ShowPercSetEntry(4);
    const auto* list = In<QListWidget>("lstInstr");
    EXPECT_EQ(In<QLabel>("lblInstrument")->text(), c.instrument);
    // The row is the instrument number when the list has that many lines, and -1 (no row)
    // otherwise.
    EXPECT_EQ(list->currentRow(), c.values[0] < list->count() ? c.values[0] : -1) << c.instrument;
    EXPECT_EQ(w.Slider("slbLevel")->Position(), c.values[1]);
    EXPECT_EQ(w.ValueLabel("slbLevel")->text(), QString::number(c.values[1]));
    EXPECT_EQ(w.ValueLabel("slbPanning")->text(), c.panning);
    EXPECT_EQ(w.ValueLabel("slbFX2Send")->text(), QString::number(c.values[4]));
    EXPECT_EQ(w.Slider("slbTune")->Position(), c.tunePosition);
    EXPECT_EQ(w.ValueLabel("slbTune")->text(), c.tune);
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TfrmPercSetTest, ChoosingAnInstrumentSendsAndPlaysItUnlessTheNameIsAlreadyShown) {
  // Replaces the fixture's WavePerc list before the window opens, with "Snare" on both rows 1 and
  // 3.
  std::ofstream("WavePerc") << "Kick\nSnare\nClap\nSnare\n";
  TfrmPercSet& w = OpenPercSet(2);
  // Note 3 plays as MIDI note 51, that is 48 + 3, with note on 0x93.
  ClickKey("btDis");  // note 3, instrument 0 "Kick"
  backend->ClearSent();
  auto* list = In<QListWidget>("lstInstr");
  // Clicks at the middle of the row's rectangle inside the list's viewport.
  auto click = [&](int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  };
  click(1);
  // The key's note still sounds: it ends before the new instrument is heard.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Param(2, 3, 0, 1), {0x83, 51, 127}, {0x93, 51, 127}}));
  EXPECT_EQ(EntryValue(state.PercSetTable[3], 0), 1);
  EXPECT_EQ(In<QLabel>("lblInstrument")->text(), "Snare");
  click(1);
  // Row 3 has the same name as the one shown, so it is treated like the row already chosen.
  click(3);  // another line with the same name
  EXPECT_EQ(Sent().size(), 3u) << "the name shown already: nothing sent, nothing played";
  // Row 2, "Clap", is a new name, so it is sent and played.
  click(2);
  EXPECT_EQ(Sent().back(), (Bytes{0x93, 51, 127}));
  EXPECT_EQ(EntryValue(state.PercSetTable[3], 0), 2);
  EXPECT_EQ(w.CurNoteName(), "D#");
}

TEST_F(TfrmPercSetTest, ANoteKeyShowsItsEntryAndPlaysEveryTimeOneNoteAtATime) {
  TfrmPercSet& w = OpenPercSet();
  // A is note 9, so its key shows slot 9.
  state.PercSetTable[9] = Entry({1, 90, 64, 0, 0, 64});
  ClickKey("btA");
  ClickKey("btA");
  QTest::mouseClick(In<QPushButton>("btPlayNote"), Qt::LeftButton);
  // Sequence traced: first A plays 57; second A ends 57 and plays it again; play, with a note
  // sounding, ends it.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x93, 57, 127}, {0x83, 57, 127}, {0x93, 57, 127}, {0x83, 57, 127}}));
  // Note 9 is MIDI note 57, which is 48 + 9.
  EXPECT_EQ(state.CurNote, 9);
  EXPECT_EQ(In<QLabel>("lblNote")->text(), "A");
  EXPECT_EQ(w.ValueLabel("slbLevel")->text(), "90");
  ClickKey("btCis");
  // The note keys are exclusive: pressing C# releases A.
  EXPECT_FALSE(In<QPushButton>("btA")->isChecked()) << "one key down at a time";
  // C# plays with no note-off first, because play had already ended 57.
  EXPECT_EQ(Sent().back(), (Bytes{0x93, 49, 127}));

  // F, then G: the new note ends the one sounding, and Stop ends the last.
  backend->ClearSent();
  ClickKey("btF");
  ClickKey("btG");
  QTest::mouseClick(In<QPushButton>("btPlayNote"), Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x83, 49, 127}, {0x93, 53, 127}, {0x83, 53, 127}, {0x93, 55, 127},
                                        {0x83, 55, 127}}));
  // Closing the window ends the note it played, and only a note that sounds.
  ClickKey("btE");
  backend->ClearSent();
  QTest::mouseClick(w.btExit, Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x83, 52, 127}}));
  w.show();
  backend->ClearSent();
  QTest::mouseClick(In<QPushButton>("btOK"), Qt::LeftButton);
  // After reopening no note sounds, so OK sends no note-off.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TfrmPercSetTest, AutoGetFetchesOnEverySliderStepAndPlainMovesSendNothing) {
  TfrmPercSet& w = OpenPercSet(3);
  // The set slider chooses which set the window edits.
  auto* slider = In<widgets::TSlider>("slbPercSet");
  // Without Auto GET, moving the set slider only changes the current set, from 3 to 4, and sends
  // nothing.
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(w.CurPercSet(), 4);
  EXPECT_EQ(In<QLabel>("lblPercSetWert")->text(), "4");
  w.Slider("slbLevel")->SetPosition(9);
  QTest::keyClick(w.Slider("slbLevel"), Qt::Key_Right);
  // The window was opened on note C, so the edit goes to slot 0 of set 4: level 9 + 1 = 10.
  EXPECT_EQ(Sent(), std::vector<Bytes>{Param(4, 0, 1, 10)}) << "edits go to the set now on the slider";

  backend->ClearSent();
  // Clicks at (6, 8), where the check box's indicator is, so that the click toggles it.
  QTest::mouseClick(In<QCheckBox>("chbAutoGet"), Qt::LeftButton, {}, QPoint(6, 8));  // on its box
  ASSERT_TRUE(In<QCheckBox>("chbAutoGet")->isChecked());
  QTest::keyClick(slider, Qt::Key_Right);
  QTest::keyClick(slider, Qt::Key_Right);
  // With Auto GET, each step first chooses the set on the device (wire 0x02 of the Percussion
  // part) and then asks for its dump.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Edit(kPercussion, 0x02, 5), Request(5), Edit(kPercussion, 0x02, 6),
                                        Request(6)}));
  // The part's record follows the set that was fetched.
  EXPECT_EQ(state.PartRecord(kPercussion)[3], 6);
  EXPECT_EQ(state.ExpectedReply, kReplyPercSet);
}

TEST_F(TfrmPercSetTest, GetShowsTheDumpedEntryOfTheCurrentNote) {
  OpenPercSet(7);
  ClickKey("btE");
  backend->ClearSent();
  QTest::mouseClick(In<QPushButton>("btGet"), Qt::LeftButton);
  // GET sends the same pair for the current set, 7, as Auto GET does on each step.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Edit(kPercussion, 0x02, 7), Request(7)}));
  auto dumpOf = [&](std::uint8_t set, int level) {
    // A full dump: a header with slot 0, parameter 0, then 12 entries of 12 bytes and 0xF7. Slot n
    // gets instrument n % 4 and level level + 10n.
    Bytes dump = {0xF0, 0x3F, 0x00, 0x25, 0x44, static_cast<std::uint8_t>(0x50 + set), 0x00, 0x00};
    for (int slot = 0; slot < 12; ++slot) {
      const PercSetEntry entry = Entry({slot % 4, level + 10 * slot, 64, 0, 0, 64});
      dump.insert(dump.end(), entry.begin(), entry.end());
    }
    dump.push_back(0xF7);
    return dump;
  };
  // Another set's dump is not shown, nor kept, under the number of the set asked for.
  const PercSet before = state.PercSetTable;
  // A dump for set 3 while set 7 was asked for leaves the table and the shown level (0, from the
  // empty slot 4) as they were.
  backend->Inject(0, dumpOf(3, 5));
  test::ProcessPendingEvents();
  EXPECT_EQ(state.PercSetTable, before);
  EXPECT_EQ(percSet->ValueLabel("slbLevel")->text(), "0");
  backend->Inject(0, dumpOf(7, 0));
  // Injected input arrives through queued events, hence the wait. Note E is slot 4: 0 + 10 * 4 =
  // 40, instrument 4 % 4 = 0.
  ASSERT_TRUE(QTest::qWaitFor([&] { return percSet->ValueLabel("slbLevel")->text() == "40"; }, 2000));
  EXPECT_EQ(In<QLabel>("lblInstrument")->text(), "WavePerc 0");
}

TEST_F(TfrmPercSetTest, GetWithAPortOfNoneSendsNoRequest) {
  struct Ports {
    const char* settings;
    std::vector<Bytes> sent;
    std::uint8_t percussionSet;  // the Percussion part's set afterwards
    QStringList errorBoxes;
  };
  // Cases: no input means the set is chosen but no request is sent. No output, given or by
  // default, gives one error box, nothing sent, and the set stays 2.
  const Ports cases[] = {
      // The set is chosen on the device, but not asked for.
      {"[Settings]\nMidiIn=None\nMidiOut=Device\n", {Edit(kPercussion, 0x02, 6)}, 6, {}},
      // No output: the first message fails, saying why, and nothing else happens.
      {"[Settings]\nMidiIn=Device In\nMidiOut=None\n", {}, 2, {"Kein MIDI-Ausgang gewählt."}},
      {"[Settings]\n", {}, 2, {"Kein MIDI-Ausgang gewählt."}},
  };
  for (const Ports& c : cases) {
    // Each case builds a new application, so that start-up reads that case's settings.
    app.reset();
    errors.clear();
    WriteSettings(c.settings);
    state.PartRecord(kPercussion)[3] = 2;
    Open(true);
    percSet = static_cast<TfrmPercSet*>(app->WindowOf(Window::PercSet));
    percSet->show();
    QTest::keyClick(In<widgets::TSlider>("slbPercSet"), Qt::Key_End);
    // End puts the slider at 19, its last set, and 13 steps left bring it to 6.
    for (int i = 0; i < 13; ++i) QTest::keyClick(In<widgets::TSlider>("slbPercSet"), Qt::Key_Left);  // set 6
    backend->ClearSent();
    QTest::mouseClick(In<QPushButton>("btGet"), Qt::LeftButton);
    EXPECT_EQ(Sent(), c.sent) << c.settings;
    EXPECT_EQ(state.PartRecord(kPercussion)[3], c.percussionSet) << c.settings;
    EXPECT_EQ(state.ExpectedReply, kReplyPercSet) << c.settings;
    EXPECT_EQ(errors, c.errorBoxes) << c.settings;
  }
}

// OK hands the set back to the main window, which sends it: with no port chosen the box says so.
TEST_F(TfrmPercSetTest, OkWithNoPortsSaysThatNoOutputIsChosen) {
  // No settings were written, so start-up opens no ports.
  TfrmMain& w = Open(true);
  percSet = static_cast<TfrmPercSet*>(app->WindowOf(Window::PercSet));
  state.PartRecord(kPercussion)[3] = 4;
  w.SelectPart(kPercussion);
  errors.clear();
  // Queued so that the click runs inside the modal loop that the SET click below starts; the SET
  // click returns only after the window has closed.
  QTimer::singleShot(0, [&] { QTest::mouseClick(In<QPushButton>("btOK"), Qt::LeftButton); });
  QTest::mouseClick(Find<QPushButton>("btSet"), Qt::LeftButton);
  EXPECT_FALSE(percSet->isVisible());
  EXPECT_EQ(errors, QStringList{"Kein MIDI-Ausgang gewählt."});
}

TEST_F(TfrmPercSetTest, OpeningShowsNoteCWithEntryZeroAndThePercussionPartsSet) {
  TfrmPercSet& w = OpenPercSet(2);
  state.PercSetTable[0] = Entry({1, 11, 64, 0, 0, 64});
  ClickKey("btG");
  w.hide();
  // 25 is past the last set, so showing the window puts the set slider at its end, 19.
  state.PartRecord(kPercussion)[3] = 25;  // no such set: the slider's end, never section 0xFF
  // Showing resets the window to note C and slot 0, whose level is 11, whatever key was down
  // before.
  w.show();
  EXPECT_TRUE(In<QPushButton>("btC")->isChecked());
  EXPECT_EQ(In<QLabel>("lblNote")->text(), "C");
  EXPECT_EQ(state.CurNote, 0);
  EXPECT_EQ(w.ValueLabel("slbLevel")->text(), "11");
  EXPECT_EQ(w.CurPercSet(), 19);
  EXPECT_EQ(In<QLabel>("lblPercSetWert")->text(), "19");
}

TEST_F(TfrmPercSetTest, ASetFileLoadsIntoTheSetInTheTitleAndShowsNoteC) {
  PercSet file{};
  // Slot n gets level 100 + n, so the shown level tells which slot is on the controls.
  for (std::size_t slot = 0; slot < 12; ++slot) file[slot] = Entry({static_cast<int>(slot % 4), 100 + int(slot), 64, 1, 2, 60});
  WritePercSetFile("set.dzr", file);
  TfrmPercSet& w = OpenPercSet(1);
  // Set 2 now; without Auto GET it is not fetched.
  QTest::keyClick(In<widgets::TSlider>("slbPercSet"), Qt::Key_Right);  // set 2, not fetched
  ClickKey("btB");
  backend->ClearSent();
  AnswerDialogWith("set.dzr");
  QTest::mouseClick(In<QToolButton>("btOpen"), Qt::LeftButton);
  // The dialog's title names the set on the slider, not the part's set.
  EXPECT_EQ(dialogTitles, QStringList{"PercSet 2 Laden"});
  EXPECT_EQ(state.PercSetTable, file);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 12u);
  for (std::uint8_t slot = 0; slot < 12; ++slot) {
    // Each slot goes out as one message: 0x44, set section 0x50 + 2, the slot, 0x00, its 12 bytes
    // and 0xF7.
    Bytes expected = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x52, slot, 0x00};
    expected.insert(expected.end(), file[slot].begin(), file[slot].end());
    expected.push_back(0xF7);
    EXPECT_EQ(sent[slot], expected) << int(slot);
  }
  EXPECT_TRUE(In<QPushButton>("btC")->isChecked());
  EXPECT_EQ(state.CurNote, 0);
  // After a load the window shows note C, whose slot 0 has level 100.
  EXPECT_EQ(w.ValueLabel("slbLevel")->text(), "100") << "the entry of the key that is down";
  EXPECT_EQ(w.CurNoteName(), "C");

  // A short file: the message, and table, window and device as they were.
  std::ofstream("short.dzr", std::ios::binary) << std::string(143, '\1');
  ClickKey("btD");
  backend->ClearSent();
  AnswerDialogWith("short.dzr");
  QTest::mouseClick(In<QToolButton>("btOpen"), Qt::LeftButton);
  EXPECT_EQ(errors, QStringList{"Versuch hinter dem Dateiende zu lesen (short.dzr)"}) << "named, with no full stop after the name";
  EXPECT_EQ(state.PercSetTable, file);
  EXPECT_TRUE(Sent().empty());
  // Still note D's slot 2 of the set that was loaded, 100 + 2.
  EXPECT_EQ(w.ValueLabel("slbLevel")->text(), "102");
  EXPECT_EQ(state.CurNote, 2);

  AnswerDialogWith("saved.dzr");
  QTest::mouseClick(In<QToolButton>("btSave"), Qt::LeftButton);
  EXPECT_EQ(dialogTitles.back(), "PercSet 2 Speichern");
  // Save writes the table as it stands, so it reads back as the file loaded.
  EXPECT_EQ(ReadPercSetFile("saved.dzr"), file);

  // The device gone: the set is not taken, and the window keeps showing what it had.
  PercSet other = file;
  other[2] = Entry({3, 7, 64, 0, 0, 64});
  WritePercSetFile("other.dzr", other);
  // Closes the output port once its buffers are back, so that the next load's sends fail.
  CloseOutput();
  errors.clear();
  AnswerDialogWith("other.dzr");
  QTest::mouseClick(In<QToolButton>("btOpen"), Qt::LeftButton);
  EXPECT_EQ(errors.size(), 1);
  // The failed send keeps the whole of the new file out of the table.
  EXPECT_EQ(state.PercSetTable, file);
  EXPECT_EQ(w.ValueLabel("slbLevel")->text(), "102");
}

// The main window's part: SET opens the window modally, then sends the set it hands back.
TEST_F(TfrmPercSetTest, OkTakesOverWithUebernehmenAndXNever) {
  struct Close {
    bool uebernehmen;
    const char* button;
    std::uint8_t chosen;
  };
  // Cases: X with take-over on still gives 4, OK without take-over gives 4, and only OK with
  // take-over gives the fetched set 9.
  const Close cases[] = {{true, "btExit", 4}, {false, "btOK", 4}, {true, "btOK", 9}};
  TfrmMain& w = OpenConnected();
  percSet = static_cast<TfrmPercSet*>(app->WindowOf(Window::PercSet));
  for (const Close& c : cases) {
    state.PartRecord(kPercussion)[3] = 4;
    w.SelectPart(kPercussion);
    backend->ClearSent();
    // Runs inside the modal loop: it sets the take-over box, steps the set slider from 8 to 9,
    // presses GET and then closes the window.
    QTimer::singleShot(0, [&] {
      In<QCheckBox>("chbUebernehmen")->setChecked(c.uebernehmen);
      auto* slider = In<widgets::TSlider>("slbPercSet");
      slider->SetPosition(8);
      QTest::keyClick(slider, Qt::Key_Right);  // set 9
      QTest::mouseClick(In<QPushButton>("btGet"), Qt::LeftButton);
      QTest::mouseClick(In<QPushButton>(c.button), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>("btSet"), Qt::LeftButton);
    EXPECT_FALSE(percSet->isVisible());
    // After the window closes, the main window sends its part's set in every case, so the last
    // message is the edit for the set that was kept.
    EXPECT_EQ(Sent().back(), Edit(kPercussion, 0x02, c.chosen)) << c.button << c.uebernehmen;
    EXPECT_EQ(state.PartRecord(kPercussion)[3], c.chosen);
    // The sound box follows the set, index for set number.
    EXPECT_EQ(Find<QComboBox>("cmbSound")->currentIndex(), c.chosen);
  }
  EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace dazur
