/*
 * Presents the library's search results to a Qt view as a five-column table whose rows are read
 * lazily. Activate opens the library and runs the query. Each setter changes query_ and calls Run,
 * which replaces the selection and drops every cached page inside one model reset. Row fetches
 * pages of kPageRows entries into a most-recently-used list of at most kCachedPages, and data,
 * EntryAt and setData all read through it. Failures met while the view reads, sorts or edits are
 * not thrown but handed to Report, which passes them to OnError later from the event loop.
 */
#include "library/LibraryModel.h"

#include <QDateTime>
#include <QTimer>
#include <limits>

#include "app/QtText.h"

namespace dazur::library {

// Keeps only a reference, so the library must outlive the model; nothing is opened here.
LibraryModel::LibraryModel(Library& library, QObject* parent) : QAbstractTableModel(parent), library_(library) {}

void LibraryModel::Activate() {
  if (active_) return;
  // Open comes before active_ is set, so a failing Open leaves the model inactive and empty, and a
  // later call tries again.
  library_.Open();
  active_ = true;
  Run();
}

void LibraryModel::Run() {
  if (!active_) return;
  // The reset brackets the whole read: the cached pages are dropped because their page numbers
  // refer to the old selection, and the view learns the new row count only at endResetModel.
  beginResetModel();
  pages_.clear();
  try {
    selection_ = library_.Select(query_);
  } catch (...) {
    // The reset must still be ended before rethrowing, or the view stays half reset; the selection
    // is rebuilt from the current query so the old one is not paged from.
    selection_ = Selection{.query = query_, .all = false};
    endResetModel();
    throw;
  }
  endResetModel();
}

void LibraryModel::SetText(const QString& text) {
  query_.text = text.toStdString();
  Run();
}

void LibraryModel::SetFilter(Filter filter) {
  query_.filter = filter;
  Run();
}

void LibraryModel::SetFavouritesOnly(bool only) {
  query_.favouritesOnly = only;
  Run();
}

void LibraryModel::Refresh() { Run(); }

void LibraryModel::sort(int column, Qt::SortOrder order) {
  // A column outside the table is ignored; the sort becomes part of the query, so later searches
  // keep it.
  if (column < 0 || column >= kColumnCount) return;
  query_.sort = static_cast<Column>(column);
  query_.descending = order == Qt::DescendingOrder;
  // sort is called by the view, so a failure is reported rather than thrown into Qt.
  try {
    Run();
  } catch (const std::exception& error) {
    Report(error);
  }
}

void LibraryModel::Report(const std::exception& error) const {
  // reporting_ lets a burst of failures, one per painted cell say, queue only one message until
  // that one has been shown.
  if (!OnError || reporting_) return;
  // Never from inside a paint or an edit: once the view is done with it.
  reporting_ = true;
  auto* self = const_cast<LibraryModel*>(this);
  // A zero delay runs the call after the current event, once the view is done painting or editing;
  // the text is copied now because the exception does not outlive the catch.
  QTimer::singleShot(0, self, [self, text = QString::fromUtf8(error.what())] {
    self->reporting_ = false;
    if (self->OnError) self->OnError(text);
  });
}

const Entry* LibraryModel::Row(int row) const {
  if (!active_ || row < 0 || row >= rowCount()) return nullptr;
  // Example: with 64 rows per page, row 130 lies on page 2 at offset 2.
  const int page = row / kPageRows;
  auto it = std::find_if(pages_.begin(), pages_.end(), [page](const auto& p) { return p.first == page; });
  if (it == pages_.end()) {
    std::vector<Entry> rows;
    try {
      // The offset is widened to 64 bits before multiplying, so it cannot overflow an int.
      rows = library_.Rows(selection_, static_cast<std::int64_t>(page) * kPageRows, kPageRows);
    } catch (const std::exception& error) {
      Report(error);
      return nullptr;
    }
    ++pagesRead_;
    pages_.emplace_front(page, std::move(rows));
    // New pages go to the front; past kCachedPages the least recently used page at the back is
    // dropped, so at most 8 × 64 = 512 rows are held.
    if (pages_.size() > kCachedPages) pages_.pop_back();
    it = pages_.begin();
  } else if (it != pages_.begin()) {
    // A hit moves to the front without copying its rows, which keeps the list in order of use.
    pages_.splice(pages_.begin(), pages_, it);
    it = pages_.begin();
  }
  const auto at = static_cast<std::size_t>(row % kPageRows);
  // A page read after entries went away since the search is shorter: those rows show nothing.
  return at < it->second.size() ? &it->second[at] : nullptr;
}

std::optional<Entry> LibraryModel::EntryAt(int row) const {
  const Entry* entry = Row(row);
  return entry ? std::optional<Entry>(*entry) : std::nullopt;
}

std::optional<int> LibraryModel::RowOf(std::int64_t id) const {
  if (!active_) return std::nullopt;
  try {
    // The position is looked up in the same selection the rows are paged from; a position beyond
    // what rowCount reports is treated as not found.
    const std::optional<std::int64_t> row = library_.RowOf(selection_, id);
    if (!row || *row >= rowCount()) return std::nullopt;
    return static_cast<int>(*row);
  } catch (const std::exception& error) {
    Report(error);
    return std::nullopt;
  }
}

int LibraryModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !active_) return 0;
  // Qt rows are ints, so a larger count is capped at int's maximum.
  return static_cast<int>(std::min<std::int64_t>(selection_.count, std::numeric_limits<int>::max()));
}

int LibraryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant LibraryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto column = static_cast<Column>(index.column());
  // Only display, edit and tooltip roles, plus the Name column's check box, are served, so no
  // other role ever causes a page read.
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole &&
      !(role == Qt::CheckStateRole && column == Column::Name)) {
    return {};
  }
  const Entry* entry = Row(index.row());
  if (!entry) return {};
  if (role == Qt::CheckStateRole) return entry->favourite ? Qt::Checked : Qt::Unchecked;
  // A backup that lacks something says what, wherever the pointer rests on its row's words; read
  // only then, since the listing never holds a backup's content.
  if (role == Qt::ToolTipRole && entry->kind == Kind::Backup && column != Column::Date) {
    // The cell's own text comes from a DisplayRole call; the missing parts follow on their own
    // line, or stand alone when the cell is empty.
    const QVariant shown = data(index, Qt::DisplayRole);
    const QString missing = MissingText(entry->id);
    if (missing.isEmpty()) return shown;
    return shown.toString().isEmpty() ? missing : shown.toString() + "\n" + missing;
  }
  switch (column) {
    case Column::Name: return QString::fromStdString(entry->name);
    case Column::Part: return QString::fromStdString(PartText(entry->part));
    case Column::Tags: return QString::fromStdString(entry->tags);
    case Column::Source: return QString::fromStdString(entry->source);
    case Column::Date:
      // created holds milliseconds since the epoch, shown in local time; the tooltip adds the
      // seconds.
      return QDateTime::fromMSecsSinceEpoch(entry->created).toString(
          role == Qt::ToolTipRole ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm"));
  }
  return {};
}

QString LibraryModel::MissingText(std::int64_t id) const {
  std::vector<std::string> missing;
  try {
    // Each such tooltip reads the entry's full content from the library; if the read fails, the
    // error is reported and no text is added.
    missing = MissingOf(library_.Content(id));
  } catch (const std::exception& error) {
    Report(error);
    return {};
  }
  if (missing.empty()) return {};
  QStringList names;
  for (const std::string& name : missing) names << QString::fromStdString(name);
  return TrQ("Library", "Unvollständige Sicherung, es fehlt: %1").arg(names.join(", "));
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The newest first, the first time the dates are sorted.
  if (role == Qt::InitialSortOrderRole) {
    return static_cast<Column>(section) == Column::Date ? Qt::DescendingOrder : Qt::AscendingOrder;
  }
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (static_cast<Column>(section)) {
    case Column::Name: return TrQ("Library", "Name");
    case Column::Part: return TrQ("Library", "Teil");
    case Column::Tags: return TrQ("Library", "Tags");
    case Column::Source: return TrQ("Library", "Quelle");
    case Column::Date: return TrQ("Library", "Datum");
  }
  return {};
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  const auto column = static_cast<Column>(index.column());
  // Name and Tags are editable in place; the Name cell also carries the favourite check box.
  if (column == Column::Name) flags |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
  if (column == Column::Tags) flags |= Qt::ItemIsEditable;
  return flags;
}

bool LibraryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const Entry* entry = index.isValid() ? Row(index.row()) : nullptr;
  if (!entry) return false;
  const auto column = static_cast<Column>(index.column());
  try {
    if (role == Qt::CheckStateRole && column == Column::Name) {
      library_.SetFavourite(entry->id, value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole && column == Column::Name) {
      // An emptied name is no new name.
      if (value.toString().trimmed().isEmpty()) return false;
      library_.Rename(entry->id, value.toString().toStdString());
    } else if (role == Qt::EditRole && column == Column::Tags) {
      library_.SetTags(entry->id, value.toString().toStdString());
    } else {
      return false;
    }
  } catch (const std::exception& error) {
    Report(error);
    return false;
  }
  // The row stays where it is until the next search, however it would sort now: the cached row
  // takes the change, the page is not read again.
  try {
    // The cached entry is overwritten with the stored one; the cache is mutable, hence the
    // const_cast. If the entry is no longer found, the cache keeps its old values.
    if (std::optional<Entry> fresh = library_.Find(entry->id)) *const_cast<Entry*>(entry) = *fresh;
  } catch (const std::exception& error) {
    Report(error);
  }
  // The whole row is announced, since the stored entry may differ from the cached one in more than
  // the edited cell.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
  return true;
}

}  // namespace dazur::library
