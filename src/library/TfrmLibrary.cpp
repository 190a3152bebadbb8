/*
 * Runs the library window: a search row, a table backed by LibraryModel, buttons to audition,
 * rename, edit tags, mark favourites and delete, menus to import and export, and a status line.
 * The database is opened only when the window is first shown, through Activate. LibraryChanged
 * marks the table stale and refreshes it only while the window is visible and the model active.
 * Actions that run the query again go through FollowSelection, which finds the current and
 * selected entries again by id. The window's size is written to the settings under kSizeKey once a
 * resize settles or the window is hidden.
 */
#include "library/TfrmLibrary.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <set>

#include "app/ErrorGuard.h"
#include "library/LibraryFiles.h"

namespace dazur {
namespace {

using widgets::Caption;
using widgets::FlatButton;
using widgets::Name;

// The first size, also the least; a kept size beyond the largest is no size a screen has.
constexpr int kWidth = 640, kHeight = 440, kLargest = 20000;
constexpr const char* kSizeKey = "LibrarySize";

std::vector<std::filesystem::path> Paths(const QStringList& names) {
  std::vector<std::filesystem::path> paths;
  // QFile::encodeName turns the name into the file system's 8-bit encoding, so non-ASCII names
  // reach std::filesystem::path intact.
  for (const QString& name : names) paths.emplace_back(QFile::encodeName(name).toStdString());
  return paths;
}

}  // namespace

TfrmLibrary::TfrmLibrary(library::LibraryKeeper& keeper, const SettingsFile* settings, QWidget* parent)
    : TBorderlessWindow(tr("Bibliothek"), " " + tr("Bibliothek"), QSize(kWidth, kHeight), parent),
      keeper_(keeper),
      settings_(settings),
      model_(new library::LibraryModel(keeper.Store(), this)) {
  setObjectName("frmLibrary");
  // Dropped files and folders are imported; see dropEvent.
  setAcceptDrops(true);
  dialogs_.RememberFoldersIn(settings);
  QFrame* frame = widgets::WindowPanel(this, tr("Bibliothek"), QRect(3, 3, kWidth - 6, kHeight - 6));
  frame_ = frame;
  PlaceTitle(frame, QRect(6, 6, kWidth - 6 - 60, 17), kWidth - 6 - 50, kWidth - 6 - 26);

  // The search row: as the user types, the table follows.
  auto* search = widgets::FlatPanel(frame, "panSuche", QRect(6, 28, kWidth - 18, 26));
  search_ = search;
  QLabel* lblSuche = Caption(search, "lblSuche", tr("Suche"), QRect(6, 5, 40, 16));
  edtSuche_ = new QLineEdit(search);
  Name(edtSuche_, "edtSuche", tr("Suche"));
  edtSuche_->setPlaceholderText(tr("Name oder Tag"));
  edtSuche_->setClearButtonEnabled(true);
  edtSuche_->setGeometry(48, 3, 240, 20);
  lblSuche->setBuddy(edtSuche_);
  QLabel* lblTeil = Caption(search, "lblTeil", tr("Teil"), QRect(300, 5, 30, 16));
  cmbTeil_ = new QComboBox(search);
  Name(cmbTeil_, "cmbTeil", tr("Teil"));
  cmbTeil_->addItems({tr("Alle"), tr("Kick"), tr("Snare"), tr("Hihat"), tr("Perc"), tr("Bass"), tr("Perc.Sets"),
                      tr("Sicherungen")});
  cmbTeil_->setGeometry(332, 3, 110, 20);
  lblTeil->setBuddy(cmbTeil_);
  chkFavoriten_ = new QCheckBox(tr("Nur Favoriten"), search);
  Name(chkFavoriten_, "chkFavoriten", tr("Nur Favoriten"));
  chkFavoriten_->setGeometry(458, 4, 150, 18);
  // Each change of search text, part or favourites-only runs the query again at once and makes the
  // first row found the current one.
  connect(edtSuche_, &QLineEdit::textChanged, this, Guarded([this](const QString& text) {
            model_->SetText(text);
            Found();
          }));
  connect(cmbTeil_, &QComboBox::currentIndexChanged, this, Guarded([this](int index) {
            // The combo's index is cast straight to library::Filter, so the order of its items
            // must match that enum's order.
            model_->SetFilter(static_cast<library::Filter>(index));
            Found();
          }));
  connect(chkFavoriten_, &QCheckBox::toggled, this, Guarded([this](bool only) {
            model_->SetFavouritesOnly(only);
            Found();
          }));
  // From the search field, Down and Enter go to the rows found; the next Enter plays one.
  edtSuche_->installEventFilter(this);

  table_ = new QTableView(frame);
  Name(table_, "tblBibliothek", tr("Bibliothek"));
  // At the first size the table is 440 - 116 = 324 pixels high, leaving 52 below it for the
  // buttons and status line.
  table_->setGeometry(6, 58, kWidth - 18, kHeight - 6 - 58 - 52);
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // F2 renames or edits the tags in place; a double click auditions.
  table_->setEditTriggers(QAbstractItemView::EditKeyPressed);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideMiddle);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are a fixed four pixels taller than the font, so every row has the same height.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  // The indicator is set before sorting is enabled, because enabling it makes the view call sort
  // with the current indicator, here Name ascending.
  table_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  // Every column in view; the date takes the rest.
  const int widths[] = {175, 55, 105, 160};
  // The four columns take 495 of the 622 pixels at the first width; the date column stretches over
  // the rest.
  for (int c = 0; c < 4; ++c) table_->setColumnWidth(c, widths[c]);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->installEventFilter(this);
  // Enter, Return and a double click.
  connect(table_, &QTableView::activated, this, Guarded([this](const QModelIndex& index) { Audition(index.row()); }));
  // Failures that LibraryModel meets while the view reads are shown through ShowError once the
  // event loop reaches them.
  model_->OnError = [](const QString& text) { ShowError(text); };

  // The buttons below the table.
  struct Button {
    const char* name;
    QString caption;
    QString hint;
    int x, width;
    void (TfrmLibrary::*handler)();
  };
  // The button row sits at y = 440 - 6 - 46 = 388; resizeEvent moves it with the window's height.
  const int y = kHeight - 6 - 46;
  // Rename and Tags have no handler here because they open an editor through editColumn, connected
  // below.
  const Button buttons[] = {
      {"btAnhoeren", tr("Anhören"), tr("Zum Gerät schicken (Enter, Doppelklick)"), 6, 62, &TfrmLibrary::AuditionCurrent},
      {"btUmbenennen", tr("Umbenennen"), tr("Namen ändern (F2)"), 72, 76, nullptr},
      {"btTags", tr("Tags"), tr("Tags ändern, durch Kommas getrennt"), 152, 46, nullptr},
      {"btFavorit", tr("Favorit"), tr("Favorit ein oder aus"), 202, 56, &TfrmLibrary::ToggleFavourite},
      {"btLoeschen", tr("Löschen"), tr("Gewählte Einträge löschen (Entf)"), 262, 58, &TfrmLibrary::DeleteSelected},
  };
  for (const Button& b : buttons) {
    QPushButton* button = FlatButton(frame, b.name, b.caption, b.hint, QRect(b.x, y, b.width, 19));
    if (b.handler) connect(button, &QPushButton::clicked, this, Guarded([this, h = b.handler] { (this->*h)(); }));
  }
  // The current cell is moved to the wanted column of the same row, then edit opens its editor
  // whatever the edit triggers are; with no current row nothing happens.
  auto editColumn = [this](library::Column column) {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    const QModelIndex cell = model_->index(current.row(), static_cast<int>(column));
    table_->setCurrentIndex(cell);
    table_->edit(cell);
  };
  // The buttons are found again by object name, so those names must stay unique within the window.
  connect(findChild<QPushButton*>("btUmbenennen"), &QPushButton::clicked, this,
          [editColumn] { editColumn(library::Column::Name); });
  connect(findChild<QPushButton*>("btTags"), &QPushButton::clicked, this,
          [editColumn] { editColumn(library::Column::Tags); });

  // Import and export offer their two ways each in a menu.
  QPushButton* import = FlatButton(frame, "btImportieren", tr("Importieren..."), tr("Dateien oder Ordner aufnehmen"),
                                   QRect(kWidth - 18 - 190, y, 92, 19));
  auto* importMenu = new QMenu(import);
  importMenu->addAction(tr("Dateien..."), this, Guarded([this] { ImportFiles(); }))->setObjectName("actImportFiles");
  importMenu->addAction(tr("Ordner..."), this, Guarded([this] { ImportFolder(); }))->setObjectName("actImportFolder");
  import->setMenu(importMenu);
  QPushButton* exporting = FlatButton(frame, "btExportieren", tr("Exportieren..."), tr("Gewählte Einträge speichern"),
                                      QRect(kWidth - 18 - 92, y, 98, 19));
  auto* exportMenu = new QMenu(exporting);
  exportMenu->addAction(tr("Als .dzr-Dateien in einen Ordner..."), this, Guarded([this] { ExportToFolder(); }))
      ->setObjectName("actExportFolder");
  exportMenu->addAction(tr("Als eine .syx-Datei..."), this, Guarded([this] { ExportToSyx(); }))
      ->setObjectName("actExportSyx");
  exporting->setMenu(exportMenu);

  // The status line spans the width below the buttons and shows counts, results and failures.
  lblStatus_ = widgets::ValueLabel(frame, "lblStatus", tr("Bibliothek"), "", QRect(6, y + 23, kWidth - 18 - 14, 16),
                                   Qt::AlignLeft | Qt::AlignVCenter);

  // Names, tags and paths want room: the window grows from its first size by the grip in its
  // corner (or its edges, where the window manager offers them), and keeps the size it was given.
  setMinimumSize(kWidth, kHeight);
  // Any upper limit on the size is lifted, so the window can grow as far as the screen allows.
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setSizeGripEnabled(true);
  if (QSizeGrip* grip = findChild<QSizeGrip*>()) {
    grip->setObjectName("gripGroesse");
    grip->setAccessibleName(tr("Größe ändern"));
  }
  // Each resize restarts a 400 ms single-shot timer, so the size is written once, after dragging
  // stops, and not on every step.
  sizeSaver_.setSingleShot(true);
  sizeSaver_.setInterval(400);
  connect(&sizeSaver_, &QTimer::timeout, this, [this] { KeepSize(); });
  if (settings_) {
    const QStringList kept = QString::fromStdString(settings_->ReadSetting(kSizeKey)).split('x');
    bool wide = false, high = false;
    const int w = kept.value(0).toInt(&wide), h = kept.value(1).toInt(&high);
    // The kept value reads "<width>x<height>", e.g. "800x600"; it is used only if both parts are
    // numbers between the first size and kLargest, otherwise the first size stays.
    if (kept.size() == 2 && wide && high && w >= kWidth && h >= kHeight && w <= kLargest && h <= kLargest) resize(w, h);
  }
}

void TfrmLibrary::resizeEvent(QResizeEvent* event) {
  TBorderlessWindow::resizeEvent(event);
  const int w = width(), h = height();
  frame_->setGeometry(3, 3, w - 6, h - 6);
  // btMin may be absent, so it is checked; btExit is always moved.
  panWindow->setGeometry(6, 6, w - 6 - 60, 17);
  if (btMin) btMin->move(w - 6 - 50, 6);
  btExit->move(w - 6 - 26, 6);
  search_->resize(w - 18, search_->height());
  // The table takes what the window gained; its columns share it in their proportions.
  const int before = table_->width();
  table_->setGeometry(6, 58, w - 18, h - 6 - 58 - 52);
  // The columns are not scaled on the first layout, when the table had no width yet. Example:
  // growing from 622 to 933 pixels turns Name's 175 into 175 × 933 / 622 = 262 in integer
  // division.
  if (before > 0 && before != table_->width()) {
    for (const library::Column c : {library::Column::Name, library::Column::Tags, library::Column::Source}) {
      const int column = static_cast<int>(c);
      table_->setColumnWidth(column, table_->columnWidth(column) * table_->width() / before);
    }
  }
  const int y = h - 6 - 46;
  // Every button directly in the frame keeps its x and moves to the new row height; import and
  // export are then placed again against the right edge.
  for (QPushButton* button : frame_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    if (button != btMin && button != btExit) button->move(button->x(), y);
  }
  findChild<QPushButton*>("btImportieren")->move(w - 18 - 190, y);
  findChild<QPushButton*>("btExportieren")->move(w - 18 - 92, y);
  lblStatus_->setGeometry(6, y + 23, w - 18 - 14, 16);
  // A resize while hidden, such as the kept size applied in the constructor, does not start a
  // save.
  if (isVisible()) sizeSaver_.start();
}

void TfrmLibrary::hideEvent(QHideEvent* event) {
  // A save still pending when the window hides is written at once instead of being lost.
  if (sizeSaver_.isActive()) {
    sizeSaver_.stop();
    KeepSize();
  }
  TBorderlessWindow::hideEvent(event);
}

void TfrmLibrary::KeepSize() {
  if (!settings_) return;
  const std::string size = std::to_string(width()) + "x" + std::to_string(height());
  // A convenience only: a settings file that cannot be written costs nothing else.
  try {
    const std::string kept = settings_->ReadSetting(kSizeKey);
    // The first size needs no key ("None", as a missing key reads): only a size the user gave is written.
    const bool first = width() == kWidth && height() == kHeight && kept == kNoPort;
    // Nothing is written when the kept size already matches, so an unchanged size leaves the file
    // alone.
    if (kept != size && !first) settings_->WriteSetting(kSizeKey, size);
  } catch (const std::exception&) {
  }
}

void TfrmLibrary::showEvent(QShowEvent* event) {
  TBorderlessWindow::showEvent(event);
  // Shows coming from the window system, such as restoring a minimised window, do not activate the
  // table again; only the program's own show does.
  if (event->spontaneous()) return;
  // The database opens here, at the first showing, and not before.
  RunGuarded([this] { Activate(); });
  edtSuche_->setFocus();
}

void TfrmLibrary::Activate() {
  // The first call opens the model; if that fails, the status line says so and the error goes on
  // to the caller. A fresh open already sees every change, so stale_ is cleared.
  if (!model_->Active()) {
    try {
      model_->Activate();
    } catch (...) {
      lblStatus_->setText(tr("Bibliothek nicht verfügbar"));
      throw;
    }
    stale_ = false;
  }
  if (stale_) {
    stale_ = false;
    FollowSelection([this] { model_->Refresh(); });
  }
  ShowCount();
  // A current row is chosen only when none exists, so a later refresh does not move the user's
  // place.
  if (!table_->currentIndex().isValid() && model_->rowCount() > 0) table_->selectRow(0);
}

// While the window is hidden or was never shown, only the mark is set; the next show's Activate
// does the refresh.
void TfrmLibrary::LibraryChanged() {
  stale_ = true;
  if (!isVisible() || !model_->Active()) return;
  RunGuarded([this] { Activate(); });
}

void TfrmLibrary::Found() {
  ShowCount();
  // The first row found is the current one: Enter or "Anhören" plays it without a click.
  if (model_->rowCount() > 0) table_->setCurrentIndex(model_->index(0, 0));
}

void TfrmLibrary::ShowCount() {
  // A library that may only be read says so before the first change is refused.
  lblStatus_->setText(keeper_.Store().ReadOnly() ? tr("Einträge: %1 (schreibgeschützt: nur Anhören und Exportieren)").arg(model_->Count())
                                                 : tr("Einträge: %1").arg(model_->Count()));
}

// Del on the table; an open editor takes its own keys, so a name being edited is not deleted.
bool TfrmLibrary::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are looked at; every other event goes to the base class.
  if (event->type() != QEvent::KeyPress) return TBorderlessWindow::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == table_ && key == Qt::Key_Delete) {
    RunGuarded([this] { DeleteSelected(); });
    return true;
  }
  // The keys are taken only when rows exist, so an empty search leaves them with the field; the
  // key is consumed, so it only moves focus.
  if (watched == edtSuche_ && (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) &&
      model_->rowCount() > 0) {
    table_->setFocus();
    if (!table_->currentIndex().isValid()) table_->setCurrentIndex(model_->index(0, 0));
    return true;
  }
  return TBorderlessWindow::eventFilter(watched, event);
}

// The content is read before OnAudition; the status line changes only when a handler exists and
// returns true.
void TfrmLibrary::Audition(int row) {
  const std::optional<library::Entry> entry = model_->EntryAt(row);
  if (!entry) return;
  const library::Item item = keeper_.Store().Content(entry->id);
  if (!OnAudition || !OnAudition(*entry, item)) return;
  lblStatus_->setText(tr("Angehört: „%1“").arg(QString::fromStdString(entry->name)));
}

void TfrmLibrary::AuditionCurrent() {
  const QModelIndex current = table_->currentIndex();
  if (current.isValid()) Audition(current.row());
}

std::vector<std::int64_t> TfrmLibrary::SelectedIds() const {
  // A set keeps the rows ascending and each once; with nothing selected, the current row counts.
  // Rows that cannot be read are skipped, so the list can be shorter than the selection.
  std::set<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.insert(index.row());
  if (rows.empty() && table_->currentIndex().isValid()) rows.insert(table_->currentIndex().row());
  std::vector<std::int64_t> ids;
  for (const int row : rows) {
    if (const std::optional<library::Entry> entry = model_->EntryAt(row)) ids.push_back(entry->id);
  }
  return ids;
}

bool TfrmLibrary::Ask(const QString& question) {
  // Confirm, when set, replaces the dialog; the box defaults to No, so Enter alone does not
  // delete.
  if (Confirm) return Confirm(question);
  QMessageBox box(QMessageBox::Question, tr("Bibliothek"), question, QMessageBox::Yes | QMessageBox::No, this);
  box.button(QMessageBox::Yes)->setText(tr("Ja"));
  box.button(QMessageBox::No)->setText(tr("Nein"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TfrmLibrary::Tell(const QString& text) {
  // The status line gets the first line without a trailing colon, e.g. "3 Dateien geschrieben"
  // from a text that then lists refused files; Inform, when set, replaces the box.
  QString first = text.section('\n', 0, 0);
  if (first.endsWith(':')) first.chop(1);
  lblStatus_->setText(first);
  if (Inform) {
    Inform(text);
    return;
  }
  QMessageBox box(QMessageBox::Information, tr("Bibliothek"), text, QMessageBox::Ok, this);
  box.exec();
}

void TfrmLibrary::DeleteSelected() {
  const std::vector<std::int64_t> ids = SelectedIds();
  if (ids.empty()) return;
  const QString question = ids.size() == 1
                               ? tr("„%1“ aus der Bibliothek löschen?")
                                     .arg(QString::fromStdString(keeper_.Store().Find(ids.front())->name))
                               : tr("%1 Einträge aus der Bibliothek löschen?").arg(ids.size());
  if (!Ask(question)) return;
  // The row is taken before removing, so the selection returns to the same place, clamped to the
  // new last row: deleting the last of 10 entries from row 9 selects row 8.
  const int row = table_->currentIndex().row();
  keeper_.Store().Remove(ids);
  // The model's cached pages still hold the removed entries, so it must read again.
  model_->Refresh();
  ShowCount();
  if (model_->rowCount() > 0) table_->selectRow(std::clamp(row, 0, model_->rowCount() - 1));
}

void TfrmLibrary::ToggleFavourite() {
  const std::vector<std::int64_t> ids = SelectedIds();
  if (ids.empty()) return;
  // All on, unless all are on already.
  bool allOn = true;
  // Example: of three selected entries two are favourites, so allOn is false and all three are set
  // on; only when all three are on are they all turned off.
  for (const std::int64_t id : ids) allOn = allOn && keeper_.Store().Find(id)->favourite;
  for (const std::int64_t id : ids) keeper_.Store().SetFavourite(id, !allOn);
  FollowSelection([this] { model_->Refresh(); });
  ShowCount();
}

void TfrmLibrary::FollowSelection(const std::function<void()>& refresh) {
  // The current entry and the selected ids are taken before refresh, because afterwards the same
  // rows may hold other entries.
  const QModelIndex current = table_->currentIndex();
  const std::optional<library::Entry> currentEntry =
      current.isValid() ? model_->EntryAt(current.row()) : std::optional<library::Entry>();
  // Looked up one by one: a selection of a few rows is followed, one of thousands is not.
  constexpr std::size_t kFollowed = 200;
  std::vector<std::int64_t> selected;
  // Above the limit, the old selection is not carried over; only the current row is kept.
  if (table_->selectionModel()->selectedRows().size() <= static_cast<qsizetype>(kFollowed)) selected = SelectedIds();
  refresh();
  QItemSelection rows;
  for (const std::int64_t id : selected) {
    if (const std::optional<int> row = model_->RowOf(id)) {
      rows.select(model_->index(*row, 0), model_->index(*row, model_->columnCount() - 1));
    }
  }
  std::optional<int> currentRow = currentEntry ? model_->RowOf(currentEntry->id) : std::nullopt;
  // Gone from what is shown (no longer a favourite, say): the row where it was.
  if (!currentRow && current.isValid() && model_->rowCount() > 0) currentRow = std::clamp(current.row(), 0, model_->rowCount() - 1);
  if (currentRow) {
    const QModelIndex index = model_->index(*currentRow, std::max(current.column(), 0));
    // When no followed entry was found, the current row alone is selected.
    if (rows.isEmpty()) rows.select(model_->index(*currentRow, 0), model_->index(*currentRow, model_->columnCount() - 1));
    // NoUpdate moves the current index without touching the selection, which the next line
    // replaces in one step.
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    table_->scrollTo(index);
  }
  // An empty set of rows clears the selection.
  table_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfrmLibrary::ImportFiles() {
  const QStringList files =
      dialogs_.AskOpenFiles(tr("Dateien in die Bibliothek aufnehmen"), FileKind::DzrOrSyx, FileFolder::Library);
  // A cancelled dialog returns no files, and nothing is imported.
  if (!files.isEmpty()) Import(Paths(files));
}

void TfrmLibrary::ImportFolder() {
  const QString folder = dialogs_.AskFolder(tr("Ordner in die Bibliothek aufnehmen"), FileFolder::Library);
  if (!folder.isEmpty()) Import(Paths({folder}));
}

void TfrmLibrary::Import(const std::vector<std::filesystem::path>& paths) {
  // The library must be open and the model active before the import adds entries and the table is
  // refreshed.
  Activate();
  library::LibraryImport import(keeper_.Store(), paths);
  // A range of 0 to 0 shows a busy bar while files are still being looked for; autoClose and
  // autoReset are off so reaching the maximum does not close or reset the dialog before the loop
  // ends, and a short import finishing within 300 ms shows no dialog.
  QProgressDialog progress(tr("Dateien werden gesucht..."), tr("Abbrechen"), 0, 0, this);
  progress.setWindowTitle(tr("Importieren"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // One share of the work per turn of the event loop: the window repaints, Cancel is heard.
  QEventLoop loop;
  QTimer step;
  // A zero interval runs one step each time the event loop has handled what is waiting.
  step.setInterval(0);
  std::exception_ptr failure;
  connect(&step, &QTimer::timeout, &loop, [&] {
    try {
      // A cancel is passed to the import before its next step.
      if (progress.wasCanceled()) import.Cancel();
      const bool more = import.Step();
      if (import.Looking()) {
        progress.setLabelText(tr("Dateien werden gesucht: %1").arg(import.FilesFound()));
      } else {
        // Once looking is done, the bar switches from busy to counting files read out of files
        // found.
        progress.setMaximum(static_cast<int>(import.FilesFound()));
        progress.setValue(static_cast<int>(import.FilesRead()));
        progress.setLabelText(tr("%1 von %2 Dateien").arg(import.FilesRead()).arg(import.FilesFound()));
      }
      if (!more) loop.quit();
    } catch (...) {
      // Exceptions must not leave a slot that runs inside Qt's event loop, so the failure is kept
      // and the loop ends; it is raised again once the loop has returned.
      failure = std::current_exception();
      loop.quit();
    }
  });
  step.start();
  loop.exec();
  step.stop();
  progress.close();
  // The table is refreshed even after a failure, because entries committed before it stay.
  FollowSelection([this] { model_->Refresh(); });
  ShowCount();
  // What was committed before a failure stays and is said with it.
  if (failure) {
    const library::ImportReport& report = import.Report();
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      // The error is raised again with the import summary appended, so the message also says what
      // was kept.
      throw std::runtime_error(std::string(error.what()) + "\n" + library::ImportSummary(report));
    }
  }
  Tell(QString::fromStdString(library::ImportSummary(import.Report())));
}

void TfrmLibrary::ExportToFolder() {
  const std::vector<std::int64_t> ids = SelectedIds();
  if (ids.empty()) return;
  const QString folder = dialogs_.AskFolder(tr("Exportieren in den Ordner"), FileFolder::Library);
  if (folder.isEmpty()) return;
  const library::ExportReport report =
      library::ExportToFolder(keeper_.Store(), ids, QFile::encodeName(folder).toStdString());
  QString text = tr("%1 Dateien geschrieben").arg(report.written);
  for (const library::FileRefusal& refusal : report.refused) {
    text += "\n" + QString::fromStdString(refusal.file) + ": " + QString::fromStdString(refusal.reason);
  }
  Tell(text);
}

void TfrmLibrary::ExportToSyx() {
  const std::vector<std::int64_t> ids = SelectedIds();
  if (ids.empty()) return;
  const QString file =
      dialogs_.AskSave(tr("Exportieren als .syx-Datei"), FileKind::Syx, "bibliothek.syx", FileFolder::Library);
  if (file.isEmpty()) return;
  library::ExportToSyx(keeper_.Store(), ids, QFile::encodeName(file).toStdString());
  // The count given is the number of selected entries handed to the export.
  Tell(tr("%1 Einträge in %2 geschrieben").arg(ids.size()).arg(file));
}

void TfrmLibrary::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted here; only local files are taken when dropped.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmLibrary::dropEvent(QDropEvent* event) {
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) names << url.toLocalFile();
  }
  if (names.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop is done: the import shows a dialog of its own.
  QTimer::singleShot(0, this, Guarded([this, names] { Import(Paths(names)); }));
}

}  // namespace dazur
