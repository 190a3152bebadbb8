// The library window over a small library, in the whole application on the virtual backend:
// found as the user types, filtered, auditioned with exactly the bytes a sound or set is, and
// what the other windows put into the library on their own.
#include "library/TfrmLibrary.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>
#include <QToolButton>

#include "editor/SoundFiles.h"
#include "editor/TfrmRndSound.h"
#include "library/LibraryTestData.h"
#include "settings/TfrmPercSet.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using library::Filter;
using test::Named;
using test::SeededSet;
using test::SeededSound;

// Each test points the application at its own library file in the fixture's folder through
// DAZUR_LIBRARY. SetUp sets the variable after the base setup has run, and TearDown writes back
// the value read in SetUp once the base teardown is done.
class TfrmLibraryTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Read before it is overwritten so that TearDown can put it back.
    previousLibrary = qgetenv("DAZUR_LIBRARY");
    qputenv("DAZUR_LIBRARY", LibraryFile().c_str());
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    qputenv("DAZUR_LIBRARY", previousLibrary);
  }
  std::filesystem::path LibraryFile() const {
    // The file is folder/data/library.sqlite. No test creates it by hand except the one that
    // plants a foreign file there.
    return std::filesystem::path(folder.path().toStdString()) / "data" / "library.sqlite";
  }
  // The application started, connected, with some entries; the library window shown.
  TfrmLibrary& ShowLibrary() {
    WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Device\nSendPause=0\n");
    Open(true);
    window->show();
    {
      library::Library filled(LibraryFile());
      filled.Add(Named(library::SoundItem(kSnare, SeededSound(kSnare, 1)), "Snare Roll", "live"));
      filled.Add(Named(library::SoundItem(kSnare, SeededSound(kSnare, 2)), "Snare Tight"));
      filled.Add(Named(library::SoundItem(kBass, SeededSound(kBass, 3)), "Bass Acid", "303"));
      filled.Add(Named(library::PercSetItem(SeededSet(4)), "Set Techno"));
      filled.Add(Named(library::BackupItem(test::SeededBackup(5)), "Studio"));
    }
    QTest::mouseClick(Find<QToolButton>("btLibrary"), Qt::LeftButton);
    backend->ClearSent();
    return Library();
  }
  // Casts whatever the application holds for Window::Library. The tests call it only after
  // btLibrary has been clicked.
  TfrmLibrary& Library() const { return *static_cast<TfrmLibrary*>(app->WindowOf(Window::Library)); }
  template <typename T>
  T* InLibrary(const char* name) const {
    return Library().findChild<T*>(name);
  }
  // Reads the display text of one column for every row of the window's model, in model order. It
  // therefore shows the effect of search, filter and sort exactly as the table shows it.
  QStringList Listed(library::Column column = library::Column::Name) const {
    QStringList names;
    auto& model = const_cast<TfrmLibraryTest*>(this)->Library().Model();
    for (int row = 0; row < model.rowCount(); ++row) {
      names << model.data(model.index(row, static_cast<int>(column)), Qt::DisplayRole).toString();
    }
    return names;
  }
  // Gives -1 when no listed row has that name, because QStringList::indexOf returns -1.
  int RowOf(const QString& name) const { return static_cast<int>(Listed().indexOf(name)); }
  // Centre of the name cell in viewport coordinates, which is where QTableView takes its mouse
  // events.
  QPoint CellCentre(int row) const {
    QTableView* table = Library().Table();
    return table->visualRect(table->model()->index(row, 0)).center();
  }

  // As the window system delivers a double click: a click, then a press that arrives as a
  // double click.
  void DoubleClick(QPoint at) const {
    QWidget* viewport = Library().Table()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  }

  // DAZUR_LIBRARY as it was before SetUp changed it.
  QByteArray previousLibrary;
};

TEST_F(TfrmLibraryTest, TheDatabaseOpensWithTheWindowNotBefore) {
  TfrmMain& w = OpenConnected();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  test::ProcessPendingEvents();
  // The main window is up and connected, yet no library file exists. The database is created only
  // by opening the library window.
  EXPECT_FALSE(std::filesystem::exists(LibraryFile())) << "not at start";
  QTest::mouseClick(Find<QToolButton>("btLibrary"), Qt::LeftButton);
  TfrmLibrary& shown = Library();
  EXPECT_TRUE(shown.isVisible());
  EXPECT_FALSE(shown.isModal());
  EXPECT_TRUE(std::filesystem::exists(LibraryFile()));
  // btExit only hides the window. The reference stays valid, and the next click must show this
  // same object again.
  shown.btExit->click();
  EXPECT_FALSE(shown.isVisible());
  QTest::mouseClick(Find<QToolButton>("btLibrary"), Qt::LeftButton);
  EXPECT_EQ(&Library(), &shown) << "the same window again";
  EXPECT_TRUE(shown.isVisible());
  // Each control says its caption to assistive technology.
  for (const char* name : {"edtSuche", "cmbTeil", "chkFavoriten", "tblBibliothek", "btAnhoeren", "btLoeschen",
                           "btImportieren", "btExportieren"}) {
    // Every listed control has to exist under that object name, and its accessible name must not
    // be empty.
    QWidget* control = InLibrary<QWidget>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty()) << name;
  }
  EXPECT_EQ(InLibrary<QLineEdit>("edtSuche")->accessibleName(), "Suche");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(TfrmLibraryTest, TheTableFollowsTheSearchTheFilterAndTheSortAsTheUserTypes) {
  ShowLibrary();
  // With no search and no filter, all five entries are listed in ascending name order.
  EXPECT_EQ(Listed(), (QStringList{"Bass Acid", "Set Techno", "Snare Roll", "Snare Tight", "Studio"}));
  QTest::keyClicks(InLibrary<QLineEdit>("edtSuche"), "sn");
  // "sn" matches both snare names regardless of case.
  EXPECT_EQ(Listed(), (QStringList{"Snare Roll", "Snare Tight"}));
  QTest::keyClicks(InLibrary<QLineEdit>("edtSuche"), "are l");
  // The search text now reads "snare l".
  EXPECT_EQ(Listed(), QStringList{"Snare Roll"}) << "and the tag 'live'";
  InLibrary<QLineEdit>("edtSuche")->clear();
  auto* filter = InLibrary<QComboBox>("cmbTeil");
  // Eight entries in the combo box. Index 0 lists every entry, as the reset below shows.
  EXPECT_EQ(filter->count(), 8);
  filter->setCurrentIndex(filter->findText("Perc.Sets"));
  EXPECT_EQ(Listed(), QStringList{"Set Techno"});
  // The Part column names a single set "Perc.Set", while the filter entry reads "Perc.Sets".
  EXPECT_EQ(Listed(library::Column::Part), QStringList{"Perc.Set"});
  filter->setCurrentIndex(filter->findText("Sicherungen"));
  EXPECT_EQ(Listed(), QStringList{"Studio"});
  filter->setCurrentIndex(0);
  // A click on the header sorts by that column; another turns the order round.
  QHeaderView* header = Library().Table()->horizontalHeader();
  // A point 5 pixels into section 1, the Part column, at half the header's height, in header
  // viewport coordinates.
  const QPoint partHeader(header->sectionViewportPosition(1) + 5, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, partHeader);
  // The first click does not give alphabetical order: sounds come before the set and the backup.
  // The second click gives exactly the reverse sequence.
  EXPECT_EQ(Listed(library::Column::Part), (QStringList{"Snare", "Snare", "Bass", "Perc.Set", "Sicherung"}));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, partHeader);
  EXPECT_EQ(Listed(library::Column::Part), (QStringList{"Sicherung", "Perc.Set", "Bass", "Snare", "Snare"}));
  // Favourites only: the name's check box marks one.
  QTableView* table = Library().Table();
  const int tight = RowOf("Snare Tight");
  // The favourite is set through the model's CheckStateRole on the name column rather than by
  // clicking the box. chkFavoriten then narrows the list to that one entry.
  table->model()->setData(table->model()->index(tight, 0), Qt::Checked, Qt::CheckStateRole);
  QTest::mouseClick(InLibrary<QCheckBox>("chkFavoriten"), Qt::LeftButton);
  EXPECT_EQ(Listed(), QStringList{"Snare Tight"});
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(TfrmLibraryTest, AuditionSendsASoundAsOneBlockWriteAndASetAsItsTwelveEntries) {
  ShowLibrary();
  QTableView* table = Library().Table();
  // Play Note on the Kick part first: its note ends before the audition's sounds.
  auto* playNote = Find<QPushButton>("btPlayNote");
  // The click leaves a Kick note sounding, and ClearSent drops its note-on, so the audition must
  // end that note itself.
  QTest::mouseClick(playNote, Qt::LeftButton);
  backend->ClearSent();
  // A double click on the Bass sound: one block write into part 5, the part shown, one entry,
  // and the part's test note, as Play Note plays it.
  const std::size_t entries = window->Edits().history().Size();
  DoubleClick(CellCentre(RowOf("Bass Acid")));
  const SoundPartRecord bass = SeededSound(kBass, 3);
  // The expected message is this eight-byte header with the part number, then the record from its
  // second byte on, then 0xF7. For 39 bytes in all: 8 header bytes plus 30 record bytes plus 1
  // gives 39, so the record has 31 bytes.
  test::Bytes block = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, kBass, 0x00};
  block.insert(block.end(), bass.begin() + 1, bass.end());
  block.push_back(0xF7);
  // By the MIDI standard, the status byte's low nibble is the channel minus one. 0x80 is a
  // note-off on channel 1, and 0x94 is a note-on on channel 5, both for note 72 at velocity 127.
  const test::Bytes kickOff = {0x80, 72, 127}, bassOn = {0x94, 72, 127};
  ASSERT_EQ(Sent(), (std::vector<test::Bytes>{block, kickOff, bassOn}));
  EXPECT_TRUE(playNote->isChecked()) << "Play Note shows the note sounding";
  EXPECT_EQ(block.size(), 39u);
  EXPECT_EQ(state.CurrentPart, kBass);
  EXPECT_EQ(state.PartRecord(kBass), bass);
  // Byte 12 of the bass record is the value the main window's slbCutoff must show.
  EXPECT_EQ(window->Slider("slbCutoff")->Value(), bass[12]) << "the main window shows it";
  ASSERT_EQ(window->Edits().history().Size(), entries + 1);
  EXPECT_EQ(EntryName(window->Edits().history().At(entries)), "Bass: aus der Bibliothek");

  // Enter on the set: its 12 entries, to the set the perc set window shows.
  static_cast<TfrmPercSet*>(app->WindowOf(Window::PercSet))->slbPercSetChange(7);
  backend->ClearSent();
  table->setFocus();
  table->setCurrentIndex(table->model()->index(RowOf("Set Techno"), 0));
  QTest::keyClick(table, Qt::Key_Return);
  const std::vector<test::Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 12u);
  // The twelve messages come in note order 0 to 11. Each carries its note number at byte 6 of the
  // header, followed by that note's entry bytes from the seeded set and 0xF7.
  for (std::uint8_t note = 0; note < 12; ++note) {
    test::Bytes entry = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x57, note, 0x00};
    const PercSet set = SeededSet(4);
    entry.insert(entry.end(), set[note].begin(), set[note].end());
    entry.push_back(0xF7);
    EXPECT_EQ(sent[note], entry) << "note " << int(note);
  }
  EXPECT_EQ(state.PercSetTable, SeededSet(4));

  // A backup asks first; declined, nothing goes; agreed, it is restored message by message.
  QString asked;
  bool agree = false;
  // The question for a backup goes through the application's Transfers, not the library window's
  // own Confirm. The lambda records the question and answers with whatever agree holds at that
  // moment.
  app->Transfers().Confirm = [&](const QString& question) {
    asked = question;
    return agree;
  };
  backend->ClearSent();
  table->setCurrentIndex(table->model()->index(RowOf("Studio"), 0));
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(asked, "Alle Einstellungen des Geräts werden überschrieben. Fortfahren?");
  EXPECT_TRUE(Sent().empty());
  const QLabel* status = Library().findChild<QLabel*>("lblStatus");
  ASSERT_NE(status, nullptr);
  // A declined backup leaves the status line without the entry's name.
  EXPECT_FALSE(status->text().contains("Studio")) << "declined is not auditioned: " << status->text().toStdString();
  agree = true;
  // The keypad's Enter key auditions just as Return does, on the same current row, which is still
  // "Studio".
  QTest::keyClick(table, Qt::Key_Enter);
  // The restore sends exactly the sequence that BackupMessages builds for the seeded backup,
  // message by message.
  EXPECT_EQ(Sent(), backup::BackupMessages(test::SeededBackup(5)));
  EXPECT_EQ(status->text(), "Angehört: „Studio“");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(TfrmLibraryTest, RenameTagsAndDeleteWithOneQuestionForSeveralRows) {
  ShowLibrary();
  QTableView* table = Library().Table();
  table->setFocus();
  table->setCurrentIndex(table->model()->index(RowOf("Studio"), 0));
  // F2 opens an in-place QLineEdit inside the viewport, which is where the test looks for it.
  QTest::keyClick(table, Qt::Key_F2);
  auto* editor = table->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "F2 edits the name in place";
  editor->selectAll();
  QTest::keyClicks(editor, "Studio alt");
  QTest::keyClick(editor, Qt::Key_Return);
  test::ProcessPendingEvents();  // the delegate commits through the event loop
  EXPECT_TRUE(Listed().contains("Studio alt"));
  // The store's own Select finds one match for "alt", so the rename reached the database and not
  // just the model.
  EXPECT_EQ(app->Library().Store().Select({.text = "alt"}).count, 1);

  QStringList questions;
  // The window's Confirm is replaced so the test can record each question and always agree.
  Library().Confirm = [&](const QString& question) {
    questions << question;
    return true;
  };
  // Two rows are selected: the first by selectRow, the second added with Select | Rows so that the
  // first selection stays.
  table->selectionModel()->clearSelection();
  table->selectRow(RowOf("Snare Roll"));
  table->selectionModel()->select(table->model()->index(RowOf("Snare Tight"), 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(table, Qt::Key_Delete);
  // Both rows are asked about in one question that gives their count.
  EXPECT_EQ(questions, QStringList{"2 Einträge aus der Bibliothek löschen?"});
  EXPECT_EQ(Listed(), (QStringList{"Bass Acid", "Set Techno", "Studio alt"}));
  // The store drops from five entries to three.
  EXPECT_EQ(app->Library().Store().Count(), 3);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// What comes into the library without the library window: each as the user makes it.
TEST_F(TfrmLibraryTest, SoundsMadeLoadedOrFetchedAreKeptOnTheirOwnUnlessAutoLibraryIsOff) {
  // Runs twice, with AutoLibrary on and off. The library file is removed at the start of each
  // round, and app.reset() ends each round, so every round starts from an empty library and a
  // fresh application.
  for (const bool autoLibrary : {true, false}) {
    SCOPED_TRACE(autoLibrary ? "AutoLibrary=1 (the default)" : "AutoLibrary=0");
    std::filesystem::remove(LibraryFile());
    // In the first round no AutoLibrary line is written at all, so the default applies.
    WriteSettings(std::string("[Settings]\nMidiIn=Device In\nMidiOut=Device\n") + (autoLibrary ? "" : "AutoLibrary=0\n"));
    TfrmMain& w = Open(true);
    // A sound file loaded.
    const std::string file = folder.filePath("Bass Tief.dzr").toStdString();
    const SoundPartRecord tief = SeededSound(kBass, 9);
    // The sound file holds the record's raw bytes.
    test::WriteBytes(file, {tief.begin(), tief.end()});
    // The file dialog is replaced by a function that returns the path without showing anything.
    w.FileDialogs().RunDialog = [&](QFileDialog&) { return QString::fromStdString(file); };
    // The bass part is selected first so that the file loads into it.
    w.SelectPart(kBass);
    w.btOpenClick();
    // DO.
    auto& random = *static_cast<TfrmRndSound*>(app->WindowOf(Window::RndSound));
    // Four values varied: the chance that DO gives the loaded sound again is negligible.
    for (const char* box : {"chkCutoff", "chkLevel", "chkAccent", "chkAttack"}) random.Box(box)->setChecked(true);
    // Confirming the random-sound window is what produces the "Zufall" entry.
    random.btnOKClick();
    // A dump after GET TEMP.
    w.btGetSoundClick();
    test::Bytes dump = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, kBass, 0x00};
    for (int p = 0; p < 39; ++p) dump.push_back(static_cast<std::uint8_t>(p % 100));
    dump.push_back(0xF7);
    backend->Inject(0, dump);
    // Waits up to 2000 ms for the injected dump to reach the bass record in the state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[1] == 1; }, 2000));
    // An edit, then "In Bibliothek", which is kept whatever the setting.
    QTest::keyClick(w.Slider("slbReso"), Qt::Key_End);
    QTest::mouseClick(Find<QToolButton>("btKeep"), Qt::LeftButton);

    library::Library kept(LibraryFile());
    std::vector<std::string> sources;
    QStringList names;
    // Sorted by date, the entries come in the order they were made: file, random, device, then the
    // explicit keep.
    const library::Selection all = kept.Select({.sort = library::Column::Date});
    for (const library::Entry& e : kept.Rows(all, 0, 10)) {
      sources.push_back(e.source);
      names << QString::fromStdString(e.name);
    }
    if (autoLibrary) {
      ASSERT_EQ(sources.size(), 4u) << names.join(", ").toStdString();
      EXPECT_EQ(names[0], "Bass Tief");
      EXPECT_EQ(sources[0], file);
      EXPECT_TRUE(names[1].startsWith("Zufall 20")) << names[1].toStdString();
      EXPECT_EQ(sources[1], "Zufall");
      EXPECT_TRUE(names[2].startsWith("Bass vom Gerät 20")) << names[2].toStdString();
      EXPECT_EQ(sources[2], "Gerät");
    } else {
      ASSERT_EQ(sources.size(), 1u) << names.join(", ").toStdString();
    }
    // The explicit keep is last in both rounds. Its stored content equals the bass record as it is
    // now, the edit included.
    EXPECT_TRUE(names.back().startsWith("Bass 20")) << names.back().toStdString();
    EXPECT_EQ(library::RecordOf(kept.Content(kept.Rows(all, 0, 10).back().id)), state.PartRecord(kBass));
    // Asked for again: said, not kept twice.
    QTest::mouseClick(Find<QToolButton>("btKeep"), Qt::LeftButton);
    // The panel shows what fits; the whole text is its tooltip.
    EXPECT_TRUE(w.StatusBar()->toolTip().startsWith("Schon in der Bibliothek als „Bass 20"))
        << w.StatusBar()->toolTip().toStdString();
    EXPECT_TRUE(w.StatusBar()->PanelText(3).startsWith("Schon in")) << w.StatusBar()->PanelText(3).toStdString();
    // The count is the same as before the second keep, in both rounds.
    EXPECT_EQ(kept.Count(), autoLibrary ? 4 : 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    app.reset();
  }
}

TEST_F(TfrmLibraryTest, ALibraryThatIsNotOursIsSaidOnceAndNeverOverwritten) {
  // Eight bytes of plain text, which are not a database.
  test::WriteBytes(LibraryFile(), {'k', 'e', 'i', 'n', 'e', ' ', 'D', 'B'});
  TfrmMain& w = OpenConnected();
  const std::string file = folder.filePath("Kick.dzr").toStdString();
  const SoundPartRecord kick = SeededSound(kKick, 1);
  test::WriteBytes(file, {kick.begin(), kick.end()});
  w.FileDialogs().RunDialog = [&](QFileDialog&) { return QString::fromStdString(file); };
  w.btOpenClick();
  w.btOpenClick();
  // Two loads each try to add to the library, but only one error is reported.
  ASSERT_EQ(errors.size(), 1) << "one box, not one per file loaded";
  EXPECT_TRUE(errors[0].contains("ist keine Bibliothek von dazur")) << errors[0].toStdString();
  EXPECT_EQ(state.PartRecord(kKick), SeededSound(kKick, 1)) << "the load itself went through";
  QTest::mouseClick(Find<QToolButton>("btLibrary"), Qt::LeftButton);
  // Opening the window afterwards reports the problem a second time and shows the unavailable
  // status.
  EXPECT_EQ(errors.size(), 2) << "the window, asked for, says it again";
  EXPECT_EQ(InLibrary<QLabel>("lblStatus")->text(), "Bibliothek nicht verfügbar");
  // The foreign file still holds exactly its eight bytes.
  EXPECT_EQ(test::ReadBytes(LibraryFile()), (std::vector<std::uint8_t>{'k', 'e', 'i', 'n', 'e', ' ', 'D', 'B'}));
}

// A favourite marked after a rename, or an entry added elsewhere: the rows are read again in a
// new order, and the selection stays on the sounds it was on.
TEST_F(TfrmLibraryTest, TheSelectionStaysOnItsSoundsWhenTheRowsSortAgain) {
  ShowLibrary();
  QTableView* table = Library().Table();
  // Maps the selected rows to names through the current model and sorts them, so the comparison
  // does not depend on selection order.
  auto selectedNames = [&] {
    QStringList names;
    for (const QModelIndex& index : table->selectionModel()->selectedRows()) names << Listed()[index.row()];
    names.sort();
    return names;
  };
  // Empty when there is no current index.
  auto currentName = [&] { return table->currentIndex().isValid() ? Listed()[table->currentIndex().row()] : QString(); };

  // Renamed in place, "Bass Acid" keeps its row until the list sorts again.
  table->setFocus();
  table->setCurrentIndex(table->model()->index(RowOf("Bass Acid"), 0));
  QTest::keyClick(table, Qt::Key_F2);
  auto* editor = table->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "Zebra");
  QTest::keyClick(editor, Qt::Key_Return);
  test::ProcessPendingEvents();
  ASSERT_EQ(currentName(), "Zebra");
  table->selectionModel()->select(table->model()->index(RowOf("Snare Roll"), 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(selectedNames(), (QStringList{"Snare Roll", "Zebra"}));
  // btFavorit marks both selected rows as favourites. The rows are then read again, and "Zebra"
  // sorts last.
  QTest::mouseClick(InLibrary<QPushButton>("btFavorit"), Qt::LeftButton);
  EXPECT_EQ(Listed(), (QStringList{"Set Techno", "Snare Roll", "Snare Tight", "Studio", "Zebra"})) << "sorted again";
  EXPECT_EQ(currentName(), "Zebra");
  EXPECT_EQ(selectedNames(), (QStringList{"Snare Roll", "Zebra"}));
  library::Library& store = app->Library().Store();
  // The store itself confirms that the favourite flag reached the database for the renamed entry.
  const std::vector<library::Entry> zebra = store.Rows(store.Select({.text = "zebra"}), 0, 1);
  ASSERT_EQ(zebra.size(), 1u);
  EXPECT_TRUE(zebra.front().favourite);

  // Something kept elsewhere that sorts before the current row.
  table->clearSelection();
  table->setCurrentIndex(table->model()->index(RowOf("Snare Tight"), 0));
  // Kept through the application's library rather than the window. "Aaa" sorts before the current
  // row, which moves the current row down by one.
  app->Library().Keep(library::FromEditor(library::SoundItem(kKick, SeededSound(kKick, 8)), QDateTime::currentDateTime(),
                                          "Aaa"));
  // Only the first three characters are compared.
  ASSERT_EQ(Listed().front().left(3), "Aaa");
  EXPECT_EQ(currentName(), "Snare Tight");
  EXPECT_EQ(selectedNames(), QStringList{"Snare Tight"});
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The window grows by the grip in its corner, the table with it, and opens at that size again.
TEST_F(TfrmLibraryTest, TheWindowGrowsByItsGripAndKeepsItsSize) {
  TfrmLibrary& shown = ShowLibrary();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
  // 640x440 is both the opening size and the minimum, so the window cannot shrink below it.
  EXPECT_EQ(shown.size(), QSize(640, 440));
  EXPECT_EQ(shown.minimumSize(), QSize(640, 440));
  auto* grip = shown.findChild<QSizeGrip*>();
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(grip->isVisible());
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(grip)->text(QAccessible::Name).isEmpty());
  const int tableWidth = shown.Table()->width();
  const int nameWidth = shown.Table()->columnWidth(0);
  // The grip never drags past the screen's edge: room to the right and below.
  shown.move(shown.screen()->availableGeometry().topLeft());
  // A drag as the window system delivers it: press, a move with the button held, release.
  const QPoint at = grip->rect().center();
  // Dragging by 160x120 should give 640+160 by 440+120, which is 800x560.
  const QPoint by(160, 120);
  auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    // Builds each event with the grip-local position and the same point mapped to global
    // coordinates.
    QMouseEvent event(type, QPointF(local), QPointF(grip->mapToGlobal(local)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(grip, &event);
  };
  send(QEvent::MouseButtonPress, at, Qt::LeftButton);
  send(QEvent::MouseMove, at + by, Qt::LeftButton);
  // The release carries no held buttons.
  send(QEvent::MouseButtonRelease, at + by, Qt::NoButton);
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return shown.size() == QSize(800, 560); }))
      << shown.width() << "x" << shown.height();
  // The table takes the whole added width, and the name column grows with it.
  EXPECT_EQ(shown.Table()->width(), tableWidth + 160);
  EXPECT_GT(shown.Table()->columnWidth(0), nameWidth) << "the names get their share";
  EXPECT_EQ(InLibrary<QPushButton>("btExportieren")->geometry().right(), shown.Table()->geometry().right())
      << "the buttons follow the edge";
  // Kept once the resize came to rest.
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return SettingsText().find("LibrarySize=800x560") != std::string::npos; }))
      << SettingsText();

  // A fresh application on the same settings must open the library window at the saved size, with
  // the table at its wider width.
  app.reset();
  Open(true);
  window->show();
  QTest::mouseClick(Find<QToolButton>("btLibrary"), Qt::LeftButton);
  EXPECT_EQ(Library().size(), QSize(800, 560)) << "the next start opens it as it was left";
  EXPECT_EQ(Library().Table()->width(), tableWidth + 160);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
