#pragma once
// Library: the user's sounds, perc sets and device backups in one SQLite database, found again
// by name, part or tag. The database is the user's data: it is opened only when first used, its
// schema is versioned and brought up to date in one transaction, every change is a transaction
// (WAL, so that a killed program loses nothing committed), and a file that cannot be opened, is
// not a dazur library or is newer than this program is reported and left exactly as it was.
//
// Searching serves a view that shows a few dozen rows of a hundred thousand: a query yields the
// number of matches and the set of matching ids (a bitmap, or the ids themselves when they are
// few); rows are then read page by page in the order asked for, walking that order's index.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "library/LibraryItem.h"

struct sqlite3_context;
struct sqlite3_value;

namespace dazur::library {

class Database;
class Statement;

// A library that cannot be used, with the German text the user reads (the file named).
class LibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kSchemaVersion = 2;
// PRAGMA application_id of a dazur library: "dzur".
inline constexpr std::int64_t kApplicationId = 0x647A7572;

struct Entry {
  std::int64_t id = 0;
  Kind kind = Kind::Sound;
  int part = 0;
  std::string name;
  std::string tags;
  std::string source;
  bool favourite = false;
  std::int64_t created = 0;  // milliseconds since 1970, UTC
  std::int64_t changed = 0;
};

// The listing's columns, in the window's order.
enum class Column { Name, Part, Tags, Source, Date };
inline constexpr int kColumnCount = 5;
// The part filter: all, a sound part, the perc sets, the backups.
enum class Filter { All, Kick, Snare, Hihat, Perc, Bass, PercSets, Backups };

struct Query {
  std::string text{};  // words that names or tags must have, each as the beginning of a word
  Filter filter = Filter::All;
  bool favouritesOnly = false;
  Column sort = Column::Name;
  bool descending = false;
  bool operator==(const Query&) const = default;
};

// The full-text expression for a query's text and filters ("" when nothing is filtered): each
// typed word a prefix in name or tags, the part and the favourite mark as tokens of their own.
std::string SearchExpression(const Query& query);

// What one query matched.
struct Selection {
  Query query{};
  std::string expression{};           // SearchExpression(query)
  std::int64_t count = 0;
  bool all = true;                    // nothing filtered: every entry
  std::vector<std::uint64_t> bits{};  // the matching ids, bit id set, when there are many
  std::string ids{};                  // the matching ids as a JSON array, when there are few
  bool few = false;
};

struct AddResult {
  enum class Outcome { Added, Known };
  Outcome outcome = Outcome::Added;
  std::int64_t id = 0;
  std::string name;        // the entry's name, which an addition of known content does not change
  bool nameAdded = false;  // known content: the new name became a tag
  bool tagsAdded = false;  // known content: new tags
};

// "Ohne Namen" for an empty name; tags split at commas, trimmed, each once (any case), ", " between.
std::string TidyName(const std::string& name);
std::string TidyTags(const std::string& tags);

class Library {
 public:

  explicit Library(std::filesystem::path file);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // $DAZUR_LIBRARY, else library.sqlite in the user's data folder (~/.local/share/dazur).
  static std::filesystem::path DefaultFile();
  const std::filesystem::path& File() const { return file_; }

  // Opens the database: creates it when missing (with its folder), brings an older schema up to
  // date. A library the user may not write (the file, its folder or its file system read-only)
  // is opened for reading only, with nothing made beside it. Raises LibraryError when it cannot
  // be opened, is no regular file, is not a dazur library, was made by a newer dazur or, read
  // only, by an older one; nothing is written to it then. Does nothing when open.
  void Open();
  bool IsOpen() const { return db_ != nullptr; }
  // Open for reading only: every change below raises LibraryError, saying so.
  bool ReadOnly() const { return db_ != nullptr && readOnly_; }

  // Each is one transaction: a failure leaves the library as it was and raises LibraryError.
  AddResult Add(const Addition& addition);
  std::vector<AddResult> AddAll(std::span<const Addition> additions);
  void Rename(std::int64_t id, const std::string& name);
  void SetTags(std::int64_t id, const std::string& tags);
  void SetFavourite(std::int64_t id, bool favourite);
  void Remove(std::span<const std::int64_t> ids);

  std::optional<Entry> Find(std::int64_t id);
  Item Content(std::int64_t id);
  std::int64_t Count();

  Selection Select(const Query& query);
  // Rows [offset, offset + limit) of a selection in its query's order.
  std::vector<Entry> Rows(const Selection& selection, std::int64_t offset, int limit);
  // The row of an entry in a selection's order; nothing when the selection does not hold it.
  std::optional<std::int64_t> RowOf(const Selection& selection, std::int64_t id);

  // Up to this many matches are looked up by id and sorted; more are found by walking the
  // order's index, which stops once the page is full. Both give the same rows; tests try both.
  std::int64_t fewMatches = 4000;
  // Milliseconds since 1970 for created and changed; tests set their own clock.
  std::function<std::int64_t()> Now;

 private:
  void Migrate(std::int64_t from);
  void CreateFunctions();
  AddResult AddOne(const Addition& addition);
  Statement& Cached(const std::string& sql);
  void Update(std::int64_t id, const char* column, const std::string& value);
  std::int64_t Clock() const;
  template <typename F>
  auto Guard(F action) -> decltype(action());
  // Guard for a change: refused in a library open for reading only.
  template <typename F>
  auto Change(F action) -> decltype(action());

  std::filesystem::path file_;
  std::unique_ptr<Database> db_;
  bool readOnly_ = false;
  std::map<std::string, std::unique_ptr<Statement>> statements_;
  // dazur_selected(id): whether id is in the bitmap of the selection Rows reads now.
  static void Selected(sqlite3_context* context, int count, sqlite3_value** values);
  const std::vector<std::uint64_t>* selected_ = nullptr;
};

}  // namespace dazur::library
