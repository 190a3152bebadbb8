// Undo, redo, "Verlauf" and "Vergleichen" through the real windows: an undo from the main
// window's keys reaches every window that shows the value, the buttons say what they would do,
// a click in the history jumps, and compare plays the reference and gives the edited sound back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "history/TfrmHistory.h"
#include "settings/TfrmEffect.h"
#include "settings/TfrmMixer.h"
#include "settings/TfrmPercSet.h"
#include "settings/TfrmSystem.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

// Fixture over the main window fixture. Start opens a connected main window, marks the sounds,
// effects and system values as known, and shows it. Window reaches the other windows, and Tool
// finds tool buttons by object name.
class UndoWindowsTest : public test::MainWindowFixture {
 protected:
  // Marks every part from kKick to kBass, the effects and the system as known before the window is
  // shown, so each edit starts from a known value. It expects the window to become active before a
  // test clicks or types into it.
  TfrmMain& Start() {
    TfrmMain& w = OpenConnected();
    // As if the device had told its values: these tests are about the windows, not the sync.
    for (int part = kKick; part <= kBass; ++part) w.Edits().KnowSound(part);
    w.Edits().KnowEffects();
    w.Edits().KnowSystem();
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
  }
  template <typename T>
  T& Window(dazur::Window kind) const {
    return *static_cast<T*>(app->WindowOf(kind));
  }
  // Sends Ctrl+Z to the given widget. The tests aim it at a main window slider even when the edit
  // was made in another window.
  void UndoKey(QWidget* in) { QTest::keyClick(in, Qt::Key_Z, Qt::ControlModifier); }
  QToolButton* Tool(const char* name) const { return Find<QToolButton>(name); }
};

// One row of the table below. what names the window in failure messages, and before and after are
// the texts shown before the edit and after it.
struct WindowCase {
  const char* what;
  // Makes an edit in the window, and says what the window shows.
  std::function<void()> edit;
  std::function<QString()> shown;
  const char* before;
  const char* after;
};

TEST_F(UndoWindowsTest, AnUndoFromTheMainWindowsKeysReachesEveryWindowThatShowsTheValue) {
  TfrmMain& w = Start();
  // Each edit is a single step from the start value: for example, one Left key moves the bass
  // panning from CEN to L1.
  const WindowCase cases[] = {
      {"main window",
       [this] { QTest::keyClick(window->Slider("slbCutoff"), Qt::Key_Right); },
       [this] { return window->ValueLabel("slbCutoff")->text(); }, "0", "1"},
      {"mixer",
       [this] {
         auto& mixer = Window<TfrmMixer>(Window::Mixer);
         // The mixer is shown through FormShow before its slider gets the key.
         mixer.FormShow();
         QTest::keyClick(mixer.Slider("slbPanBass"), Qt::Key_Left);
       },
       [this] { return Window<TfrmMixer>(Window::Mixer).ValueLabel("slbPanBass")->text(); }, "CEN",
       "L1"},
      {"effects",
       [this] { QTest::keyClick(Window<TfrmEffect>(Window::Effect).Slider("slbEq1Gain"), Qt::Key_End); },
       [this] { return Window<TfrmEffect>(Window::Effect).ValueLabel("slbEq1Gain")->text(); }, "0",
       "127"},
      {"system",
       [this] { QTest::mouseClick(Window<TfrmSystem>(Window::System).Button(7, 1), Qt::LeftButton); },
       [this] {
         // Turns the button's check state into text so it compares like the label texts.
         return QString(Window<TfrmSystem>(Window::System).Button(7, 1)->isChecked() ? "On" : "Off");
       },
       "Off", "On"},
      {"perc set",
       [this] {
         auto& percSet = Window<TfrmPercSet>(Window::PercSet);
         // Picks entry 0 of the perc set before its level slider is moved.
         percSet.ShowPercSetEntry(0);
         QTest::keyClick(percSet.Slider("slbLevel"), Qt::Key_Right);
       },
       [this] { return Window<TfrmPercSet>(Window::PercSet).ValueLabel("slbLevel")->text(); }, "0",
       "1"},
  };
  // The cases run in order on one window. Each edit is redone before the next case, so each undo
  // takes back only the edit just made.
  for (const WindowCase& c : cases) {
    c.edit();
    ASSERT_EQ(c.shown(), c.after) << c.what;
    // Clears what was sent so far, so the count below holds only what the undo sent.
    backend->ClearSent();
    // The undo goes through the main window's keys whatever window made the edit.
    UndoKey(w.Slider("slbLevel"));
    EXPECT_EQ(c.shown(), c.before) << c.what;
    EXPECT_EQ(Sent().size(), 1u) << c.what << ": one message restores it";
    // Ctrl+Shift+Z redoes the edit.
    QTest::keyClick(w.Slider("slbLevel"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(c.shown(), c.after) << c.what << ", redone";
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(UndoWindowsTest, TheButtonsNameTheEntryAndVerlaufJumpsToAClickedEntry) {
  TfrmMain& w = Start();
  // With an empty history, neither button can act.
  EXPECT_FALSE(Tool("btUndo")->isEnabled());
  EXPECT_FALSE(Tool("btRedo")->isEnabled());
  EXPECT_EQ(Tool("btUndo")->accessibleName(), "Rückgängig");
  // The set position and the 60 key steps, 40 + 60 = 100, end up as one entry from 0 to 100, as
  // the tooltip shows. The history list below holds only three rows.
  w.Slider("slbCutoff")->SetPosition(40);
  for (int i = 0; i < 60; ++i) QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_Right);
  EXPECT_TRUE(Tool("btUndo")->isEnabled());
  EXPECT_EQ(Tool("btUndo")->toolTip(), "Rückgängig: Kick Cutoff 0 \u2192 100");
  // Switching to the Bass part and choosing HP12 makes the second entry.
  QTest::mouseClick(Find<QPushButton>("btBass"), Qt::LeftButton);
  QTest::mouseClick(Find<QRadioButton>("rdbHP12"), Qt::LeftButton);

  // Undo across parts: the Kick is not on screen; its undo goes to the Kick and switches nothing.
  QTest::mouseClick(Tool("btUndo"), Qt::LeftButton);
  backend->ClearSent();
  QTest::mouseClick(Tool("btUndo"), Qt::LeftButton);
  // One message for the Kick with its value back to 0, even though the Bass part is on screen.
  EXPECT_EQ(Sent(), std::vector<Bytes>{Edit(kKick, 0x0B, 0)});
  EXPECT_EQ(state.CurrentPart, kBass);
  EXPECT_EQ(Tool("btRedo")->toolTip(), "Wiederholen: Kick Cutoff 0 \u2192 100");

  QTest::mouseClick(Tool("btHistory"), Qt::LeftButton);
  auto& history = Window<TfrmHistory>(Window::History);
  ASSERT_TRUE(history.isVisible());
  QListView* list = history.List();
  // Three rows: row 0 stands for the start, then the two entries. With both undone, the current
  // row is 0.
  ASSERT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(list->model()->index(2, 0).data().toString(), "Bass Filtertyp LP24 \u2192 HP12");
  EXPECT_EQ(list->currentIndex().row(), 0);
  backend->ClearSent();
  // Clicking row 2 redoes both entries, the older first, as the two messages in that order show.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Edit(kKick, 0x0B, 100), Edit(kBass, 0x09, 2)}));
  EXPECT_TRUE(Find<QRadioButton>("rdbHP12")->isChecked()) << "the main window follows";
  EXPECT_EQ(list->currentIndex().row(), 2);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The history and the buttons say a value as the window that edits it shows it: tune as an
// offset, panning as its side, a wave by its name, a switch by its caption.
TEST_F(UndoWindowsTest, TheHistorySaysEachValueAsItsWindowShowsIt) {
  TfrmMain& w = Start();
  w.SelectPart(kBass);
  // Tune is shown as an offset, so the start byte 0 shows as -64. Then 52 steps give -64 + 52 =
  // -12.
  ASSERT_EQ(w.ValueLabel("slbTune")->text(), "-64") << "the byte 0 the state starts with";
  for (int i = 0; i < 52; ++i) QTest::keyClick(w.Slider("slbTune"), Qt::Key_Right);
  ASSERT_EQ(w.ValueLabel("slbTune")->text(), "-12");
  EXPECT_EQ(Tool("btUndo")->toolTip().toStdString(), "Rückgängig: Bass Tune -64 \u2192 -12");
  // Twenty Left keys move the panning from CEN to L20.
  for (int i = 0; i < 20; ++i) QTest::keyClick(w.Slider("slbMixPan"), Qt::Key_Left);
  ASSERT_EQ(w.ValueLabel("slbMixPan")->text(), "L20");
  auto* wave = Find<QComboBox>("cmbSound");
  // The combo box gets focus so the arrow keys move its selection, two steps from WaveBass 0 to
  // WaveBass 2.
  wave->setFocus();
  QTest::keyClick(wave, Qt::Key_Down);
  QTest::keyClick(wave, Qt::Key_Down);
  ASSERT_EQ(wave->currentText(), "WaveBass 2");
  QTest::mouseClick(Find<QRadioButton>("rdbVCAGateOn"), Qt::LeftButton);
  // btSquare changes the LFO wave, shown by name as Sinus → Rechteck.
  QTest::mouseClick(Find<QToolButton>("btSquare"), Qt::LeftButton);
  QTest::keyClick(Window<TfrmEffect>(Window::Effect).Slider("slbFx1Level"), Qt::Key_Right);
  // Button (1, 1) of the system window switches MidiSync from INT to EXT.
  QTest::mouseClick(Window<TfrmSystem>(Window::System).Button(1, 1), Qt::LeftButton);
  auto& percSet = Window<TfrmPercSet>(Window::PercSet);
  percSet.ShowPercSetEntry(0);
  // The perc tune texts are read from the window rather than fixed, and they must differ after
  // three steps.
  const QString percTuneBefore = percSet.ValueLabel("slbTune")->text();
  for (int i = 0; i < 3; ++i) QTest::keyClick(percSet.Slider("slbTune"), Qt::Key_Right);
  const QString percTuneAfter = percSet.ValueLabel("slbTune")->text();
  ASSERT_NE(percTuneBefore, percTuneAfter);

  QTest::mouseClick(Tool("btHistory"), Qt::LeftButton);
  QListView* list = Window<TfrmHistory>(Window::History).List();
  QStringList rows;
  // Starts at row 1, leaving out the start row.
  for (int row = 1; row < list->model()->rowCount(); ++row) rows << list->model()->index(row, 0).data().toString();
  // %1 is the current perc set number, and the note shows as C.
  EXPECT_EQ(rows.join(" | ").toStdString(),
            QString::fromUtf8("Bass Tune -64 \u2192 -12 | Bass Panning CEN \u2192 L20 | Bass Wave WaveBass 0 \u2192 "
                              "WaveBass 2 | Bass VCA Gate Off \u2192 On | Bass LFO Wave Sinus \u2192 Rechteck | "
                              "FX1 Level 0 \u2192 1 | MidiSync INT \u2192 EXT | PercSet %1 C Tune %2 \u2192 %3")
                .arg(int{percSet.CurPercSet()})
                .arg(percTuneBefore, percTuneAfter)
                .toStdString());
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(UndoWindowsTest, CompareSendsTheReferenceAndGivesTheEditedSoundBack) {
  TfrmMain& w = Start();
  auto* compare = Find<QPushButton>("btCompare");
  EXPECT_EQ(compare->accessibleName(), "Vergleichen");
  // With nothing edited, there is nothing to compare against.
  EXPECT_FALSE(compare->isEnabled()) << "nothing edited yet";
  QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_End);
  ASSERT_TRUE(compare->isEnabled());
  // The Kick record after the End key, which set the cutoff to 127.
  const SoundPartRecord edited = state.PartRecord(kKick);
  // The expected message for a whole Kick sound: a fixed header, the record without its byte 0,
  // and the closing 0xF7.
  auto block = [](const SoundPartRecord& r) {
    Bytes m = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x00};
    for (std::size_t i = 1; i < r.size(); ++i) m.push_back(r[i]);
    m.push_back(0xF7);
    return m;
  };
  backend->ClearSent();
  // Pressing once sends the initial record. The panel shows it and its slider is locked, but a
  // note can still be played. The stored record stays as edited.
  QTest::mouseClick(compare, Qt::LeftButton);
  EXPECT_EQ(Sent(), std::vector<Bytes>{block(InitialSoundPartRecord())});
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "0") << "the reference on the panel";
  EXPECT_FALSE(w.Slider("slbCutoff")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("btPlayNote")->isEnabled()) << "the reference can be heard";
  EXPECT_EQ(state.PartRecord(kKick), edited) << "compare changes no record";
  backend->ClearSent();
  // Pressing again sends the edited record and unlocks the slider.
  QTest::mouseClick(compare, Qt::LeftButton);
  EXPECT_EQ(Sent(), std::vector<Bytes>{block(edited)});
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "127");
  EXPECT_TRUE(w.Slider("slbCutoff")->isEnabled());

  // Another part, pressed: the edited sound goes back first.
  QTest::mouseClick(compare, Qt::LeftButton);
  backend->ClearSent();
  QTest::mouseClick(Find<QPushButton>("btSnare"), Qt::LeftButton);
  EXPECT_EQ(Sent(), std::vector<Bytes>{block(edited)});
  EXPECT_FALSE(compare->isChecked());
  // Only the cutoff edit is in the history.
  EXPECT_EQ(app->Main().Edits().history().Size(), 1u) << "compare is no entry";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
