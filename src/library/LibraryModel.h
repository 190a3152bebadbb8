#pragma once
// LibraryModel: the library as a table of name, part, tags, source and date for a view. It holds
// the current query's selection and a few pages of rows, read as the view asks for them: its
// memory does not grow with the library. Nothing is read before Activate, so that showing no
// library window never opens the database. Names and tags are edited in place, the favourite
// mark is the name's check box.
#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <list>
#include <optional>
#include <vector>

#include "library/Library.h"

namespace dazur::library {

class LibraryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kPageRows = 64;
  static constexpr std::size_t kCachedPages = 8;

  explicit LibraryModel(Library& library, QObject* parent = nullptr);

  // Opens the library and runs the query; until then the model is empty. Raises LibraryError.
  void Activate();
  bool Active() const { return active_; }
  // Each runs the search again at once (while active).
  void SetText(const QString& text);
  void SetFilter(Filter filter);
  void SetFavouritesOnly(bool only);
  const Query& CurrentQuery() const { return query_; }
  // Reads again after a change elsewhere (entries added or removed), keeping the query.
  void Refresh();
  // The entry of a row; nullopt where it cannot be read.
  std::optional<Entry> EntryAt(int row) const;
  // The row that shows an entry now; nullopt where the query does not find it (or it cannot be read).
  std::optional<int> RowOf(std::int64_t id) const;
  std::int64_t Count() const { return active_ ? selection_.count : 0; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  void sort(int column, Qt::SortOrder order) override;

  // A failure met while the view reads or edits (never raised into Qt's event loop): told once
  // the view is done, through the event loop.
  std::function<void(const QString& text)> OnError;
  // How many pages were read from the library so far (for the benchmarks).
  std::size_t PagesRead() const { return pagesRead_; }

 private:
  void Run();
  const Entry* Row(int row) const;
  // "Unvollständige Sicherung, es fehlt: ..." for a backup entry that lacks something, else empty.
  QString MissingText(std::int64_t id) const;
  void Report(const std::exception& error) const;

  Library& library_;
  Query query_;
  Selection selection_;
  bool active_ = false;
  // Most recently used first: (page number, rows).
  mutable std::list<std::pair<int, std::vector<Entry>>> pages_;
  mutable std::size_t pagesRead_ = 0;
  mutable bool reporting_ = false;
};

}  // namespace dazur::library
