/*
 * Shows the log's messages as a five-column table. The first message kept into an empty log
 * schedules a single-shot timer, and Update then takes the whole batch. It drops the oldest table
 * rows or batch messages to stay within the store's count and byte limits, and tells views through
 * row removal and insertion or a reset. Cell text is built only when data is asked for it.
 */
#include "monitor/MonitorModel.h"

#include <algorithm>

#include "monitor/MessageMeaning.h"

namespace dazur::monitor {
namespace {

// The bytes sixteen to a line, as the tooltip shows all of a long message.
QString AllBytes(const std::vector<std::uint8_t>& bytes) {
  QString text;
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    if (at > 0) text += '\n';
    // Each line takes the shorter of 16 bytes and what is left: 40 bytes give lines of 16, 16 and
    // 8.
    text += HexBytes(std::span<const std::uint8_t>(bytes).subspan(at, std::min<std::size_t>(16, bytes.size() - at)));
  }
  return text;
}

}  // namespace

MonitorModel::MonitorModel(MonitorLog& log, QObject* parent) : QAbstractTableModel(parent), log_(log) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Update(); });
  // The log calls OnWaiting only for the first message of a batch, so one timer run covers
  // everything up to the next Update. The destructor clears it so the log no longer calls into the
  // model.
  log_.OnWaiting = [this] { Schedule(); };
  sinceUpdate_.start();
}

MonitorModel::~MonitorModel() { log_.OnWaiting = nullptr; }

void MonitorModel::Schedule() {
  if (timer_.isActive()) return;
  const auto since = std::chrono::milliseconds(sinceUpdate_.elapsed());
  // The delay is what remains of kUpdateInterval since the last update: 10 ms after one it waits
  // 24 ms, and after 50 ms it fires at once.
  timer_.start(std::max(std::chrono::milliseconds(0), kUpdateInterval - since));
}

int MonitorModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MonitorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString MonitorModel::Meaning(const LoggedMessage& message) {
  const QString meaning = MessageMeaning(message.bytes);
  switch (message.fate) {
    case Fate::Failed:
      return tr("%1 – nicht gesendet: %2").arg(meaning, QString::fromStdString(message.error));
    case Fate::Unexpected:
      return tr("%1 – unerwartet, verworfen").arg(meaning);
    case Fate::Done:
      break;
  }
  return meaning;
}

QVariant MonitorModel::data(const QModelIndex& index, int role) const {
  // An index past the last row gives an empty QVariant instead of reaching At, which would throw.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const LoggedMessage& m = At(index.row());
  if (role == kFateRole) return static_cast<int>(m.fate);
  if (role == Qt::TextAlignmentRole) {
    if (index.column() == TimeColumn || index.column() == LengthColumn) {
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (index.column() == DirectionColumn) return QVariant::fromValue(Qt::AlignCenter);
    return {};
  }
  if (role == Qt::ToolTipRole && index.column() == BytesColumn) return AllBytes(m.bytes);
  if (role == Qt::ToolTipRole && index.column() == MeaningColumn) return Meaning(m);
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (index.column()) {
    case TimeColumn:
      return QString::number(m.timeMs);
    case DirectionColumn:
      if (role == Qt::AccessibleTextRole) return m.direction == Direction::Sent ? tr("gesendet") : tr("empfangen");
      return m.direction == Direction::Sent ? QStringLiteral("→") : QStringLiteral("←");
    case LengthColumn:
      return QString::number(m.bytes.size());
    case BytesColumn:
      return HexBytes(m.bytes, kShownBytes);
    case MeaningColumn:
      return Meaning(m);
    default:
      return {};
  }
}

QVariant MonitorModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case TimeColumn: return tr("Zeit (ms)");
    case DirectionColumn: return tr("Richtung");
    case LengthColumn: return tr("Länge");
    case BytesColumn: return tr("Bytes");
    case MeaningColumn: return tr("Bedeutung");
    default: return {};
  }
}

void MonitorModel::Update() {
  timer_.stop();
  sinceUpdate_.restart();
  // While paused, nothing is taken: the batch stays in the log, which goes on trimming it. Updated
  // still fires, so the status can show the waiting count.
  if (paused_) {
    emit Updated();
    return;
  }
  std::deque<LoggedMessage> batch = log_.Take();
  // The count of messages the log trimmed is added here, so gaveWay_ covers losses both in the log
  // and in the table.
  gaveWay_ += log_.TakeGaveWay();
  if (batch.empty()) {
    emit Updated();
    return;
  }
  // How many of the oldest, the table's first and then the batch's, give way to keep within
  // the number and the byte budget.
  std::size_t incoming = 0;
  for (const LoggedMessage& m : batch) incoming += m.bytes.size();
  std::size_t count = rows_.size() + batch.size();
  std::size_t bytes = bytes_ + incoming;
  std::size_t drop = 0;
  // drop walks through the table's rows first, then the batch. With 9,995 rows and 12 new
  // messages, drop ends at 7, all old rows. With 9,995 rows and 10,000 new, drop ends at 9,995,
  // which takes the reset path below.
  while (count - drop > MessageStore::kCapacity || (bytes > MessageStore::kByteBudget && count - drop > 1)) {
    bytes -= drop < rows_.size() ? rows_[drop].bytes.size() : batch[drop - rows_.size()].bytes.size();
    ++drop;
  }
  gaveWay_ += drop;
  // When every old row goes, the table is reset to the batch minus its first drop - rows_.size()
  // messages, instead of a removal followed by an insertion.
  if (drop >= rows_.size()) {
    // The batch alone fills the table: it starts afresh.
    beginResetModel();
    batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(drop - rows_.size()));
    rows_ = std::move(batch);
    bytes_ = bytes;
    endResetModel();
  } else {
    if (drop > 0) {
      // Removal is signalled before insertion, so views see row numbers that match rows_ at each
      // step.
      beginRemoveRows({}, 0, static_cast<int>(drop) - 1);
      rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(drop));
      endRemoveRows();
    }
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(batch.size()) - 1);
    for (LoggedMessage& m : batch) rows_.push_back(std::move(m));
    bytes_ = bytes;
    endInsertRows();
  }
  emit Updated();
}

void MonitorModel::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  Update();
}

void MonitorModel::Clear() {
  log_.Clear();
  // The gave-way count still held in the log is taken and thrown away, so it does not come back at
  // the next update.
  log_.TakeGaveWay();
  beginResetModel();
  rows_.clear();
  bytes_ = 0;
  endResetModel();
  gaveWay_ = 0;
  emit Updated();
}

std::vector<std::uint8_t> MonitorModel::SyxBytes(Direction direction) const {
  std::vector<std::uint8_t> bytes;
  for (const LoggedMessage& m : rows_) {
    // Failed sends never went out, so they are skipped. Only whole F0 … F7 messages are joined,
    // back to back.
    if (m.direction != direction || m.fate == Fate::Failed) continue;
    if (m.bytes.size() < 2 || m.bytes.front() != 0xF0 || m.bytes.back() != 0xF7) continue;
    bytes.insert(bytes.end(), m.bytes.begin(), m.bytes.end());
  }
  return bytes;
}

QString MonitorModel::RowsText(const std::vector<int>& rows) const {
  QString text;
  for (int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    const LoggedMessage& m = At(row);
    text += QString::number(m.timeMs) + '\t' +
            (m.direction == Direction::Sent ? QStringLiteral("→") : QStringLiteral("←")) + '\t' +
            QString::number(m.bytes.size()) + '\t' + HexBytes(m.bytes) + '\t' + Meaning(m) + '\n';
  }
  return text;
}

}  // namespace dazur::monitor
