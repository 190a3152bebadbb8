/*
 * Shows a History as a list whose row 0 is the starting state and whose row n is entry n - 1, with
 * rows past the current index greyed. The window reloads lazily: HistoryChanged only marks the
 * model stale unless the window is visible, and showEvent refreshes a stale model before marking
 * the current row. Clicks and activations report the chosen row through OnGoTo.
 */
#include "history/TfrmHistory.h"

#include <QColor>
#include <QPushButton>
#include <QShowEvent>

#include "app/ErrorGuard.h"

namespace dazur {

int HistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  // rows_ can lag behind the history until Refresh, so rows beyond it give nothing.
  if (!index.isValid() || index.row() >= rows_) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return row == 0 ? tr("Ausgangszustand") : QString::fromStdString(EntryName(history_.At(row - 1), lists));
    case Qt::ForegroundRole:
      // Undone entries, which a redo would bring back, in grey.
      if (row > history_.Index()) return QColor(128, 128, 128);
      return {};
    default:
      return {};
  }
}

void HistoryModel::Refresh() {
  beginResetModel();
  // One row more than entries for the starting state, so an empty history still shows one row.
  rows_ = static_cast<int>(history_.Size()) + 1;
  endResetModel();
}

TfrmHistory::TfrmHistory(const History& history, QWidget* parent)
    : TBorderlessWindow(tr("Verlauf"), tr(" Verlauf"), QSize(320, 360), parent), history_(history) {
  setObjectName("frmHistory");
  auto* frame = widgets::FlatPanel(this, "panHistory", QRect(3, 3, 314, 354));
  PlaceTitle(frame, QRect(6, 6, 258, 17), 268, 290);
  model_ = new HistoryModel(history_, this);
  list_ = new QListView(frame);
  widgets::Name(list_, "lstHistory", tr("Verlauf"));
  list_->setGeometry(6, 30, 302, 290);
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setModel(model_);
  // The row number is the count of entries to keep done: row 0 asks for the starting state.
  connect(list_, &QListView::clicked, this, Guarded([this](const QModelIndex& index) {
            if (OnGoTo) OnGoTo(static_cast<std::size_t>(index.row()));
          }));
  // Activation also covers keyboard selection with Enter.
  connect(list_, &QListView::activated, this, Guarded([this](const QModelIndex& index) {
            if (OnGoTo) OnGoTo(static_cast<std::size_t>(index.row()));
          }));
  auto* ok = widgets::FlatButton(frame, "btnOK", tr("OK"), "", QRect(251, 328, 57, 17));
  SetOkButton(ok);
  connect(ok, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmHistory::HistoryChanged() {
  // Set before the visibility check so that a hidden window reloads at its next showing.
  stale_ = true;
  if (!isVisible()) return;
  model_->Refresh();
  stale_ = false;
  MarkCurrent();
}

void TfrmHistory::showEvent(QShowEvent* event) {
  if (stale_) {
    model_->Refresh();
    stale_ = false;
  }
  MarkCurrent();
  TBorderlessWindow::showEvent(event);
}

void TfrmHistory::MarkCurrent() {
  // The row of the state in effect: after the last entry done.
  const QModelIndex current = model_->index(static_cast<int>(history_.Index()), 0);
  list_->setCurrentIndex(current);
  list_->scrollTo(current);
}

}  // namespace dazur
