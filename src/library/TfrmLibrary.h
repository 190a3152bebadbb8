#pragma once
// TfrmLibrary, "Bibliothek": the user's sounds, perc sets and backups as a table that is searched
// as the user types, filtered by part and favourites and sorted by any column. A double click or
// Enter auditions an entry (the application sends it to the device); names and tags are edited in
// place (F2), Del deletes the selected rows after one question. Files and folders are imported
// with a progress dialog that can cancel; selected rows are exported as .dzr files into a folder
// or as one .syx file. Not modal; kept for the whole run. The database is opened when the window
// is first shown. It can be made larger than its first size, and keeps the size it was given;
// the selection stays on its entries when the rows are read again in a new order.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <vector>

#include "editor/FileDialogs.h"
#include "library/LibraryKeeper.h"
#include "library/LibraryModel.h"
#include "widgets/FlatControls.h"

namespace dazur {

class TfrmLibrary : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmLibrary(library::LibraryKeeper& keeper, const SettingsFile* settings, QWidget* parent = nullptr);

  // Asked of the program: play this entry on the device; false where nothing went (declined).
  std::function<bool(const library::Entry& entry, const library::Item& item)> OnAudition;

  void Audition(int row);
  void AuditionCurrent();
  // Delete the selected rows, after one question for all of them.
  void DeleteSelected();
  void ToggleFavourite();
  void Import(const std::vector<std::filesystem::path>& paths);
  void ImportFiles();
  void ImportFolder();
  void ExportToFolder();
  void ExportToSyx();
  // The library changed elsewhere: read again now if shown, else at the next showing.
  void LibraryChanged();

  library::LibraryModel& Model() { return *model_; }
  QTableView* Table() const { return table_; }
  dazur::FileDialogs& Dialogs() { return dialogs_; }
  // Tests answer here in place of the user: the question before a delete, the report after an
  // import or export.
  std::function<bool(const QString& question)> Confirm;
  std::function<void(const QString& text)> Inform;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Activate();
  // Runs a refresh of the rows and puts the selection and the current row back on the entries
  // they were on, wherever the new order puts them.
  void FollowSelection(const std::function<void()>& refresh);
  // The window's size into the settings file, as LibrarySize=<width>x<height>.
  void KeepSize();
  void ShowCount();
  // A search ran: the count said, the first row current.
  void Found();
  std::vector<std::int64_t> SelectedIds() const;
  bool Ask(const QString& question);
  void Tell(const QString& text);

  library::LibraryKeeper& keeper_;
  const SettingsFile* settings_;
  library::LibraryModel* model_;
  QFrame* frame_ = nullptr;
  QFrame* search_ = nullptr;
  // Written once a resize has come to rest, and when the window closes.
  QTimer sizeSaver_;
  dazur::FileDialogs dialogs_{this};
  QLineEdit* edtSuche_ = nullptr;
  QComboBox* cmbTeil_ = nullptr;
  QCheckBox* chkFavoriten_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  bool stale_ = false;
};

}  // namespace dazur
