#pragma once
// TfrmMonitor, "MIDI-Monitor": every message the editor sent or received, newest last, with its
// time, direction, length, bytes and meaning. "Anhalten" stops the table while the messages go
// on being counted; "Leeren" empties it; "Als .syx speichern..." keeps the SysEx messages of one
// direction, chosen in the dialog, and says so where it shows none; Ctrl+C copies the chosen rows
// as text. Not modal; kept for the whole run. Only while it is shown are messages kept for it.
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "app/SettingsFile.h"
#include "monitor/MonitorLog.h"
#include "monitor/MonitorModel.h"
#include "widgets/FlatControls.h"

namespace dazur::monitor {

class TfrmMonitor : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  explicit TfrmMonitor(MonitorLog& log, QWidget* parent = nullptr);
  ~TfrmMonitor() override;

  void btPauseClick(bool paused);
  void btClearClick();
  void btSaveClick();
  void CopySelection();

  MonitorModel& Model() { return *model_; }
  QTableView* Table() const { return table_; }
  QLabel* Status() const { return lblStatus_; }

  // Runs the prepared save dialog and returns the chosen file ("" for cancel). Tests answer here
  // in place of the user and choose the direction by the dialog's filter.
  std::function<QString(QFileDialog&)> RunDialog;
  // Whether a save may replace the named existing file.
  std::function<bool(const QString& question)> ConfirmReplace;
  // Tests hear here what a message box would say (nothing to save).
  std::function<void(const QString& text)> Inform;
  // Where the save dialog last went is kept here; it opens there, or in the user's home.
  void RememberFoldersIn(const SettingsFile* settings) { settings_ = settings; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowStatus();
  void Tell(const QString& text);

  MonitorLog& log_;
  const SettingsFile* settings_ = nullptr;
  MonitorModel* model_;
  QTableView* table_;
  QLabel* lblStatus_;
  QPushButton* btPause_;
  QTimer statusTimer_;
  bool atBottom_ = true;
};

}  // namespace dazur::monitor
