/*
 * The MIDI monitor window: a table view over a MonitorModel, a status line of counters, and
 * buttons to pause, clear and save as .syx. Showing the window turns the log's recording on;
 * closing it turns recording off and drops the log's batch, while the counters go on. Saving
 * checks for an existing file itself before writing through ReplaceFile. RunDialog, ConfirmReplace
 * and Inform, when set, take the place of the modal dialogs.
 */
#include "monitor/TfrmMonitor.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHideEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <algorithm>
#include <filesystem>

#include "app/ErrorGuard.h"
#include "app/FileAccess.h"
#include "editor/FileDialogs.h"

namespace dazur::monitor {
namespace {

// Failed sends in red, messages nobody asked for in grey.
class FateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // kFateRole gives the Fate as an int, cast back here. Only Failed and Unexpected change the
    // text colour; Done keeps the palette.
    switch (static_cast<Fate>(index.data(MonitorModel::kFateRole).toInt())) {
      case Fate::Failed:
        option->palette.setColor(QPalette::Text, QColor(176, 0, 0));
        break;
      case Fate::Unexpected:
        option->palette.setColor(QPalette::Text, QColor(112, 112, 112));
        break;
      case Fate::Done:
        break;
    }
  }
};

QString RunModally(QFileDialog& dialog) {
  // A rejected dialog, or one with nothing selected, gives an empty string, which btSaveClick
  // reads as cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

TfrmMonitor::TfrmMonitor(MonitorLog& log, QWidget* parent)
    : TBorderlessWindow(tr("MIDI-Monitor"), " " + tr("MIDI-Monitor"), QSize(780, 440), parent), log_(log) {
  setObjectName("frmMonitor");
  setAccessibleName(tr("MIDI-Monitor"));
  auto* frame = widgets::FlatPanel(this, "panMonitor", QRect(3, 3, 774, 434));
  PlaceTitle(frame, QRect(6, 6, 718, 17), 728, 750);

  model_ = new MonitorModel(log_, this);
  table_ = new QTableView(frame);
  widgets::Name(table_, "tblMonitor", tr("MIDI-Nachrichten"));
  table_->setGeometry(6, 30, 762, 350);
  table_->setModel(model_);
  table_->setItemDelegate(new FateDelegate(table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setCornerButtonEnabled(false);
  // Rows of one height: the view never measures ten thousand rows.
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(true);
  const int widths[] = {70, 60, 50, 260};
  // The first four columns get starting widths; the meaning column takes what is left through
  // stretchLastSection.
  for (int column = 0; column < 4; ++column) header->resizeSection(column, widths[column]);
  // New rows follow at the bottom while the user looks there; a user reading above stays put.
  connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
    const QScrollBar* bar = table_->verticalScrollBar();
    // Read before the rows arrive: afterwards the maximum has grown, and a user who was at the
    // bottom would no longer seem to be there.
    atBottom_ = bar->value() >= bar->maximum();
  });
  // A reset, where the batch replaces every row, needs the same check, because
  // rowsAboutToBeInserted is not emitted for it.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    const QScrollBar* bar = table_->verticalScrollBar();
    atBottom_ = bar->value() >= bar->maximum();
  });
  auto follow = [this] {
    if (atBottom_) table_->scrollToBottom();
  };
  connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
  connect(model_, &QAbstractItemModel::modelReset, this, follow);
  connect(model_, &MonitorModel::Updated, this, [this] { ShowStatus(); });

  auto* copy = new QShortcut(QKeySequence::Copy, table_);
  // Copy works while focus is in the table or its children, not elsewhere in the window.
  copy->setContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QShortcut::activated, this, [this] { CopySelection(); });

  lblStatus_ = widgets::Caption(frame, "lblStatus", "", QRect(6, 384, 762, 18));
  lblStatus_->setAccessibleName(tr("Zähler"));

  const QString pause = tr("Anhalten");
  btPause_ = widgets::FlatButton(frame, "btPause", pause, tr("Tabelle anhalten; gezählt wird weiter"),
                                 QRect(6, 410, 80, 17));
  btPause_->setAccessibleName(pause);
  btPause_->setCheckable(true);
  connect(btPause_, &QPushButton::toggled, this, Guarded([this](bool on) { btPauseClick(on); }));
  const QString clear = tr("Leeren");
  auto* btClear = widgets::FlatButton(frame, "btClear", clear, tr("Tabelle leeren"), QRect(92, 410, 80, 17));
  btClear->setAccessibleName(clear);
  connect(btClear, &QPushButton::clicked, this, Guarded([this] { btClearClick(); }));
  const QString save = tr("Als .syx speichern...");
  auto* btSave = widgets::FlatButton(frame, "btSaveSyx", save,
                                     tr("Die gezeigten SysEx-Nachrichten einer Richtung als .syx-Datei"),
                                     QRect(178, 410, 130, 17));
  btSave->setAccessibleName(save);
  connect(btSave, &QPushButton::clicked, this, Guarded([this] { btSaveClick(); }));

  // The counters go on while the table is paused.
  statusTimer_.setInterval(250);
  connect(&statusTimer_, &QTimer::timeout, this, [this] { ShowStatus(); });
  ShowStatus();
}

TfrmMonitor::~TfrmMonitor() { log_.SetRecording(false); }

void TfrmMonitor::showEvent(QShowEvent* event) {
  // Recording starts first. Update then takes whatever the log still holds, such as messages kept
  // while the window was minimised.
  log_.SetRecording(true);
  statusTimer_.start();
  model_->Update();
  TBorderlessWindow::showEvent(event);
}

void TfrmMonitor::hideEvent(QHideEvent* event) {
  // Closed, it costs a counter: nothing more is kept. Minimised, it goes on watching.
  if (!event->spontaneous()) {
    log_.SetRecording(false);
    // The log's waiting batch is dropped, so reopening starts from new messages; the table's rows
    // stay as they were.
    log_.Clear();
    statusTimer_.stop();
  }
  TBorderlessWindow::hideEvent(event);
}

void TfrmMonitor::ShowStatus() {
  const MonitorLog::Counts& n = log_.Totals();
  QString text = tr("%1 gesendet (%2 fehlgeschlagen), %3 empfangen (%4 unerwartet) · %5 gezeigt")
                     .arg(n.sent)
                     .arg(n.failed)
                     .arg(n.received)
                     .arg(n.unexpected)
                     .arg(model_->rowCount());
  // The extras appear only when they say something: "entfallen" only once any were lost, the
  // waiting count only while paused.
  if (model_->GaveWay() > 0) text += " · " + tr("%1 ältere entfallen").arg(model_->GaveWay());
  if (model_->Paused()) text += " · " + tr("angehalten, %1 neue warten").arg(log_.Waiting());
  // The text is set only when it changed, so the 250 ms timer and each Updated do not reset the
  // label needlessly.
  if (lblStatus_->text() != text) lblStatus_->setText(text);
}

void TfrmMonitor::btPauseClick(bool paused) {
  // Keeps the button in step when this is called directly. When the toggle itself called it, the
  // states already match and nothing is emitted again.
  if (btPause_->isChecked() != paused) btPause_->setChecked(paused);
  model_->SetPaused(paused);
}

void TfrmMonitor::btClearClick() { model_->Clear(); }

void TfrmMonitor::CopySelection() {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
  if (rows.empty()) return;
  // Sorting puts the clipboard lines in table order, whatever order selectedRows returns them in.
  std::sort(rows.begin(), rows.end());
  QApplication::clipboard()->setText(model_->RowsText(rows));
}

void TfrmMonitor::Tell(const QString& text) {
  if (Inform) {
    Inform(text);
    return;
  }
  QMessageBox box(QMessageBox::Information, tr("Als .syx speichern"), text, QMessageBox::Ok, this);
  box.exec();
}

void TfrmMonitor::btSaveClick() {
  // An empty file would look like a saved one: with nothing to save, nothing is asked or written.
  if (model_->SyxBytes(Direction::Sent).empty() && model_->SyxBytes(Direction::Received).empty()) {
    Tell(tr("Nichts zu speichern: die Tabelle zeigt keine SysEx-Nachrichten"));
    return;
  }
  const QString title = tr("Als .syx speichern");
  QFileDialog dialog(this, title, StartFolder(settings_, FileFolder::Monitor));
  // Label texts set below take effect only in Qt's own dialog, not a native one.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QString sentFilter = tr("Gesendete Nachrichten (*.syx)");
  const QString receivedFilter = tr("Empfangene Nachrichten (*.syx)");
  dialog.setNameFilters({sentFilter, receivedFilter});
  dialog.setDefaultSuffix("syx");
  // Overwriting is confirmed further down, once the chosen direction is known to have something to
  // save.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setLabelText(QFileDialog::LookIn, tr("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, tr("Dateiname:"));
  dialog.setLabelText(QFileDialog::FileType, tr("Richtung:"));
  dialog.setLabelText(QFileDialog::Accept, tr("Speichern"));
  dialog.setLabelText(QFileDialog::Reject, tr("Abbrechen"));
  const QString chosen = RunDialog ? RunDialog(dialog) : RunModally(dialog);
  if (chosen.isEmpty()) return;
  RememberFolder(settings_, FileFolder::Monitor, chosen);
  // The chosen name filter picks the direction; anything but the received filter means sent.
  const Direction direction = dialog.selectedNameFilter() == receivedFilter ? Direction::Received : Direction::Sent;
  const std::vector<std::uint8_t> bytes = model_->SyxBytes(direction);
  // Both directions were checked above, but the chosen one may still be empty, as when the table
  // holds only received SysEx and sent was picked.
  if (bytes.empty()) {
    Tell(direction == Direction::Received
             ? tr("Nichts zu speichern: die Tabelle zeigt keine empfangenen SysEx-Nachrichten")
             : tr("Nichts zu speichern: die Tabelle zeigt keine gesendeten SysEx-Nachrichten"));
    return;
  }
  if (QFileInfo::exists(chosen)) {
    const QString question = tr("%1 ist bereits vorhanden.\nMöchten Sie sie ersetzen?").arg(QFileInfo(chosen).fileName());
    bool replace = false;
    if (ConfirmReplace) {
      replace = ConfirmReplace(question);
    } else {
      QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No, this);
      box.button(QMessageBox::Yes)->setText(tr("Ja"));
      box.button(QMessageBox::No)->setText(tr("Nein"));
      // No is the default, so Enter keeps the existing file.
      box.setDefaultButton(QMessageBox::No);
      replace = box.exec() == QMessageBox::Yes;
    }
    if (!replace) return;
  }
  ReplaceFile(std::filesystem::path(chosen.toStdString()), bytes);
}

}  // namespace dazur::monitor
