#pragma once
// MonitorModel: the MIDI monitor's table. It takes what the log kept in batches, at most 30
// times a second, and keeps the newest 10,000 messages (and at most the store's byte budget);
// the older give way and are counted. Paused, the table stands still while the log goes on
// keeping and counting; going on shows what came meanwhile. Text is made only for the rows a
// view asks for.
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <deque>
#include <vector>

#include "monitor/MonitorLog.h"

namespace dazur::monitor {

class MonitorModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { TimeColumn, DirectionColumn, LengthColumn, BytesColumn, MeaningColumn, ColumnCount };
  // The row's Fate as an int, for whoever colours the rows.
  static constexpr int kFateRole = Qt::UserRole + 1;
  static constexpr std::chrono::milliseconds kUpdateInterval{34};  // at most 30 updates a second
  static constexpr std::size_t kShownBytes = 16;

  explicit MonitorModel(MonitorLog& log, QObject* parent = nullptr);
  ~MonitorModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Takes what the log holds now into the table, unless paused.
  void Update();
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // Empties the table and what waits in the log; the count of those that gave way starts anew.
  void Clear();

  const LoggedMessage& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  // Messages that gave way to newer ones since the last clear.
  std::uint64_t GaveWay() const { return gaveWay_; }
  // What the meaning column says: the message's meaning, and what became of it.
  static QString Meaning(const LoggedMessage& message);
  // The shown messages of one direction that went out or came in whole SysEx messages, back to
  // back in their order: the contents of a .syx file.
  std::vector<std::uint8_t> SyxBytes(Direction direction) const;
  // Rows as text, one line each, columns by tabs, every byte written out: for the clipboard.
  QString RowsText(const std::vector<int>& rows) const;

 signals:
  // The table or the counts changed.
  void Updated();

 private:
  void Schedule();

  MonitorLog& log_;
  std::deque<LoggedMessage> rows_;
  std::size_t bytes_ = 0;
  std::uint64_t gaveWay_ = 0;
  bool paused_ = false;
  QTimer timer_;
  QElapsedTimer sinceUpdate_;
};

}  // namespace dazur::monitor
