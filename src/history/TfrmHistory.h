#pragma once
// TfrmHistory, "Verlauf": the history of the device's changes as a list, the oldest at the top
// and the state before every change first. The entry in effect is marked; entries undone are
// grey. Clicking an entry goes back or forward to it. Not modal; kept for the whole run.
#include <QAbstractListModel>
#include <QListView>
#include <functional>

#include "history/History.h"
#include "widgets/FlatControls.h"

namespace dazur {

// Row 0 is the state before every entry; row i is entry i - 1.
class HistoryModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit HistoryModel(const History& history, QObject* parent = nullptr) : QAbstractListModel(parent), history_(history) {}
  // Where the entries find the names of waves and instruments.
  EntryLists lists;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The history changed: rows follow it.
  void Refresh();

 private:
  const History& history_;
  int rows_ = 1;
};

class TfrmHistory : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmHistory(const History& history, QWidget* parent = nullptr);
  // Asked of the program: the state after the first index entries.
  std::function<void(std::size_t index)> OnGoTo;
  // The history changed; read again now if shown, or at the next showing.
  void HistoryChanged();
  // The lists the entries name values from.
  void SetLists(const EntryLists& lists) { model_->lists = lists; }
  QListView* List() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MarkCurrent();
  const History& history_;
  HistoryModel* model_;
  QListView* list_;
  bool stale_ = true;
};

}  // namespace dazur
