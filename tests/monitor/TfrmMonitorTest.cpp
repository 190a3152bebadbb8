// The MIDI monitor in the running editor: opened from the toolbar, it shows what the editor's
// ports sent and received with its meaning, failed sends with their error, what nobody asked
// for; closed, it keeps nothing; its rows copy as text and its messages save as .syx.
#include "monitor/TfrmMonitor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "app/FileAccess.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

// Builds a 48-byte message filled with 0x10, overwrites its first eight bytes with a fixed header
// that carries the part in the seventh byte, and ends it with 0xF7. The 0x10 filler is the value
// the snare test later finds in byte 4 of the part's record.
Bytes SoundDump(std::uint8_t part) {
  Bytes dump(48, 0x10);
  const std::uint8_t head[] = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, part, 0x00};
  std::copy(std::begin(head), std::end(head), dump.begin());
  dump.back() = 0xF7;
  return dump;
}

// Builds on MainWindowFixture, which supplies the connected window, the backend, the state and the
// collected errors. Each test reaches the monitor through the toolbar and reads only its model,
// status and buttons.
class MonitorWindowTest : public test::MainWindowFixture {
 protected:
  // Shows the main window first so the toolbar click lands on a visible button. The monitor is
  // then taken from the application's window registry, which must hold a TfrmMonitor under
  // Window::Monitor. EXPECT, not ASSERT, is used here, so a hidden monitor is reported but the
  // reference is still returned.
  monitor::TfrmMonitor& OpenMonitor() {
    TfrmMain& w = OpenConnected();
    w.show();
    QTest::mouseClick(Find<QToolButton>("btMonitor"), Qt::LeftButton);
    auto* monitor = static_cast<monitor::TfrmMonitor*>(app->WindowOf(Window::Monitor));
    EXPECT_TRUE(monitor->isVisible());
    return *monitor;
  }
  // The meaning column, top to bottom, once the table took what came.
  QStringList Meanings(monitor::TfrmMonitor& m, int rows) {
    // Rows arrive through the event loop, so this waits until at least the given count exists. On
    // a timeout it records the row count and still returns what is there, so a caller that
    // compares the list also sees the shortfall.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return m.Model().rowCount() >= rows; })) << m.Model().rowCount();
    QStringList meanings;
    for (int row = 0; row < m.Model().rowCount(); ++row) {
      meanings << m.Model().data(m.Model().index(row, monitor::MonitorModel::MeaningColumn), Qt::DisplayRole).toString();
    }
    return meanings;
  }
  // Static because it needs only the window's model; it reads the display text of one cell.
  static QString Cell(monitor::TfrmMonitor& m, int row, int column) {
    return m.Model().data(m.Model().index(row, column), Qt::DisplayRole).toString();
  }
};

// Closing with btExit only hides the window. The second toolbar click must show the very same
// object again, not a new one.
TEST_F(MonitorWindowTest, TheToolbarOpensItBesideTheMainWindowNamedForAssistiveTechnology) {
  monitor::TfrmMonitor& m = OpenMonitor();
  EXPECT_FALSE(m.isModal());
  EXPECT_EQ(m.accessibleName(), "MIDI-Monitor");
  EXPECT_EQ(Find<QToolButton>("btMonitor")->accessibleName(), "MIDI-Monitor");
  // Each caption must be the visible text and also the accessible name of some QPushButton
  // anywhere under the monitor.
  for (const char* button : {"Anhalten", "Leeren", "Als .syx speichern..."}) {
    bool found = false;
    for (QPushButton* b : m.findChildren<QPushButton*>()) found = found || (b->text() == button && b->accessibleName() == button);
    EXPECT_TRUE(found) << button;
  }
  m.btExit->click();
  EXPECT_FALSE(m.isVisible());
  QTest::mouseClick(Find<QToolButton>("btMonitor"), Qt::LeftButton);
  EXPECT_EQ(app->WindowOf(Window::Monitor), &m) << "the same window every time";
  EXPECT_TRUE(m.isVisible());
}

// The expected rows are the outgoing edit, the outgoing request, the requested snare reply and
// then the kick dump that nobody requested, which is listed but marked as discarded.
TEST_F(MonitorWindowTest, EditsRequestsRepliesAndWhatNobodyAskedForInWords) {
  monitor::TfrmMonitor& m = OpenMonitor();
  window->SelectPart(kSnare);
  window->Edits().SetSoundParameter(kSnare, 0x03, 4, 100);
  window->btGetSoundClick();
  backend->Inject(0, SoundDump(kSnare));
  backend->Inject(0, SoundDump(kKick));  // another part's: not what was asked for
  EXPECT_EQ(Meanings(m, 4), (QStringList{"Snare Level = 100", "Anfrage Sound Snare", "Sound-Dump Snare (48 Bytes)",
                                         "Sound-Dump Kick (48 Bytes) – unerwartet, verworfen"}));
  // Row 0 is the edit going out, and row 2 is the requested dump coming in.
  EXPECT_EQ(Cell(m, 0, monitor::MonitorModel::DirectionColumn), "→");
  EXPECT_EQ(Cell(m, 2, monitor::MonitorModel::DirectionColumn), "←");
  // The edit put 100 into byte 4, but the snare dump's 0x10 filler replaced it. The editor
  // therefore still handled the reply that the monitor had listed.
  EXPECT_EQ(state.PartRecord(kSnare)[4], 0x10) << "the monitor only watches: the dump was taken";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_F(MonitorWindowTest, AFailedSendShowsItsErrorAndAClosedMonitorKeepsNothing) {
  monitor::TfrmMonitor& m = OpenMonitor();
  // With the output closed, every send from here on fails.
  CloseOutput();
  // Refused: the error goes to the box, and to the monitor with the message.
  RunGuarded([this] { window->Edits().SetSoundParameter(kKick, 0x0B, 12, 41); });
  const QStringList meanings = Meanings(m, 1);
  ASSERT_EQ(meanings.size(), 1);
  ASSERT_EQ(errors.size(), 1);
  const QString portText = errors[0];  // the port's text ends in a full stop already
  // The meaning is the edit's own text followed by the port's error text. The expected string is
  // built from the collected error so that it does not depend on the port's wording.
  EXPECT_EQ(meanings[0].toStdString(), ("Kick Cutoff = 41 – nicht gesendet: " + portText).toStdString());

  // Once the window is hidden, the request below fails unseen. The two 100 ms waits, whose
  // predicate is never true, only run the event loop so that any queued row can arrive before and
  // after reopening.
  m.btExit->click();
  RunGuarded([this] { window->btGetSoundClick(); });  // one more failed send, counted only
  errors.clear();
  test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
  QTest::mouseClick(Find<QToolButton>("btMonitor"), Qt::LeftButton);
  test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
  // The one row is the refused edit from before closing. Closing did not clear the table; it only
  // stopped recording.
  EXPECT_EQ(m.Model().rowCount(), 1) << "nothing was kept while it was closed";
  // The identity request of the start, counted before the monitor was ever opened, and the two refused.
  EXPECT_TRUE(m.Status()->text().startsWith("3 gesendet (2 fehlgeschlagen)")) << m.Status()->text().toStdString();
}

TEST_F(MonitorWindowTest, PauseStopsTheTableAndTheCounterSaysWhatWaits) {
  monitor::TfrmMonitor& m = OpenMonitor();
  window->Edits().SetSoundParameter(kKick, 0x03, 4, 1);
  // Called only to wait until the first edit's row is in the table.
  Meanings(m, 1);
  auto* pause = m.findChild<QPushButton*>("btPause");
  QTest::mouseClick(pause, Qt::LeftButton);
  EXPECT_TRUE(pause->isChecked());
  window->Edits().SetSoundParameter(kKick, 0x03, 4, 2);
  window->Edits().SetSoundParameter(kKick, 0x03, 4, 3);
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return m.Status()->text().contains("angehalten, 2 neue warten"); }))
      << m.Status()->text().toStdString();
  EXPECT_EQ(m.Model().rowCount(), 1);
  QTest::mouseClick(pause, Qt::LeftButton);
  // Checked right after the click with no wait, so releasing the pause puts the two held rows in
  // at once.
  EXPECT_EQ(m.Model().rowCount(), 3);
  QTest::mouseClick(m.findChild<QPushButton*>("btClear"), Qt::LeftButton);
  EXPECT_EQ(m.Model().rowCount(), 0);
}

// The table holds the request, the dump and the edit, in that order. Rows 0 and 2 are selected, so
// the copy skips the received dump.
TEST_F(MonitorWindowTest, CtrlCCopiesTheChosenRowsAndTheSaveDialogChoosesTheDirection) {
  monitor::TfrmMonitor& m = OpenMonitor();
  window->SelectPart(kSnare);
  window->btGetSoundClick();
  backend->Inject(0, SoundDump(kSnare));
  Meanings(m, 2);
  window->Edits().SetSoundParameter(kSnare, 0x03, 4, 100);
  Meanings(m, 3);

  // The window is activated and the table focused so that the Ctrl+C press reaches the table.
  m.activateWindow();
  m.Table()->setFocus();
  m.Table()->selectRow(0);
  m.Table()->selectionModel()->select(m.Model().index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(m.Table(), Qt::Key_C, Qt::ControlModifier);
  // SkipEmptyParts drops empty pieces such as one after a final newline, so two lines means one
  // line per selected row, each ending in a tab and the meaning.
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith("\tAnfrage Sound Snare")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith("\tSnare Level = 100")) << lines[1].toStdString();

  const std::filesystem::path file = SettingsPath().parent_path() / "received.syx";
  QStringList offered;
  // Stands in for the real dialog. It records the offered filters, chooses the second one and
  // returns the path. If fewer than two filters exist, value(1) is empty and the check of the
  // offered list reports it.
  m.RunDialog = [&](QFileDialog& dialog) {
    offered = dialog.nameFilters();
    dialog.selectNameFilter(offered.value(1));
    return QString::fromStdString(file.string());
  };
  QTest::mouseClick(m.findChild<QPushButton*>("btSaveSyx"), Qt::LeftButton);
  EXPECT_EQ(offered, (QStringList{"Gesendete Nachrichten (*.syx)", "Empfangene Nachrichten (*.syx)"}));
  // Only the snare dump was received. The request and the edit were sent, so they stay out of the
  // file.
  EXPECT_EQ(ReadFileHead(file, 1 << 16), SoundDump(kSnare)) << "the received direction alone";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

// An empty .syx file would look like a saved one, and may have replaced a good one.
TEST_F(MonitorWindowTest, SavingWithNothingShownOfTheChosenDirectionSaysSoAndWritesNothing) {
  // A known good dump is written first, so an unchanged file proves that nothing was written.
  monitor::TfrmMonitor& m = OpenMonitor();
  const std::filesystem::path file = SettingsPath().parent_path() / "kept.syx";
  const Bytes good = SoundDump(kBass);
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  }
  QStringList told, asked;
  int dialogs = 0;
  m.Inform = [&](const QString& text) { told << text; };
  // Always answers yes. If the file stays unchanged, that is because the save wrote nothing, not
  // because the user refused to replace it.
  m.ConfirmReplace = [&](const QString& question) {
    asked << question;
    return true;
  };
  QString direction;
  // The filter is chosen from whichever direction the variable holds at click time, because the
  // lambda captures it by reference.
  m.RunDialog = [&](QFileDialog& dialog) {
    ++dialogs;
    dialog.selectNameFilter(direction);
    return QString::fromStdString(file.string());
  };
  auto* save = m.findChild<QPushButton*>("btSaveSyx");
  // Nothing at all: no dialog.
  QTest::mouseClick(save, Qt::LeftButton);
  // With an empty table the dialog never opens, because there is no direction to choose.
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(told, QStringList{"Nichts zu speichern: die Tabelle zeigt keine SysEx-Nachrichten"});
  // Only what was sent, and the received messages chosen.
  window->Edits().SetSoundParameter(kSnare, 0x03, 4, 100);
  Meanings(m, 1);
  told.clear();
  direction = "Empfangene Nachrichten (*.syx)";
  QTest::mouseClick(save, Qt::LeftButton);
  // With sent messages present the dialog runs, since the direction is chosen inside it. Finding
  // no received messages, the save then stops before asking or writing.
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(told, QStringList{"Nichts zu speichern: die Tabelle zeigt keine empfangenen SysEx-Nachrichten"});
  EXPECT_TRUE(asked.isEmpty()) << "nothing to replace the file with, so no question";
  EXPECT_EQ(ReadFileHead(file, 1 << 16), good);
  // The sent ones are there to save.
  told.clear();
  direction = "Gesendete Nachrichten (*.syx)";
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
  // The kept bass dump is replaced by the snare edit, the only sent SysEx message. This follows
  // the yes from ConfirmReplace.
  EXPECT_EQ(ReadFileHead(file, 1 << 16), Edit(kSnare, 0x03, 100));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

}  // namespace
}  // namespace dazur
