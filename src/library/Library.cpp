#include "library/Library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <system_error>

#include "app/FileAccess.h"
#include "app/QtText.h"
#include "library/Sqlite.h"

namespace dazur::library {
namespace {

QString PathText(const std::filesystem::path& file) { return QString::fromLocal8Bit(file.string()); }

// The schema, one step per version; a database of version v runs steps v .. kSchemaVersion - 1.
// A step once released is never changed: a later version adds a step.
const char* const kSteps[kSchemaVersion] = {
    // Version 1: what every entry has, the content of each kind, and an index per order the
    // listing is sorted in (each ends in the id, so that equal names keep one order).
    R"sql(
CREATE TABLE entries(
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 3),
  part INTEGER NOT NULL CHECK (part BETWEEN 1 AND 7),
  name TEXT NOT NULL COLLATE NOCASE,
  tags TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  favourite INTEGER NOT NULL DEFAULT 0 CHECK (favourite IN (0, 1)),
  source TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  created INTEGER NOT NULL,
  changed INTEGER NOT NULL,
  hash BLOB NOT NULL UNIQUE);
CREATE TABLE sounds(
  entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,
  record BLOB NOT NULL CHECK (length(record) = 30));
CREATE TABLE perc_sets(
  entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,
  nibbles BLOB NOT NULL CHECK (length(nibbles) = 144));
CREATE TABLE backups(
  entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,
  syx BLOB NOT NULL);
CREATE INDEX entries_name ON entries(name);
CREATE INDEX entries_part ON entries(part, name);
CREATE INDEX entries_tags ON entries(tags, name);
CREATE INDEX entries_source ON entries(source);
CREATE INDEX entries_created ON entries(created);
)sql",
    // Version 2: the search index. Words of names and tags, and the part and the favourite mark
    // as tokens of a column of their own ("p1" .. "p7", "fav"), so that a filtered search is one
    // lookup. It keeps no copy of the text (contentless); the triggers keep it in step.
    R"sql(
CREATE VIRTUAL TABLE search USING fts5(name, tags, facet, content='',
  tokenize='unicode61 remove_diacritics 2', prefix='1 2');
CREATE TRIGGER entries_search_insert AFTER INSERT ON entries BEGIN
  INSERT INTO search(rowid, name, tags, facet)
  VALUES (new.id, new.name, new.tags, 'p' || new.part || CASE WHEN new.favourite THEN ' fav' ELSE '' END);
END;
CREATE TRIGGER entries_search_delete AFTER DELETE ON entries BEGIN
  INSERT INTO search(search, rowid, name, tags, facet)
  VALUES ('delete', old.id, old.name, old.tags, 'p' || old.part || CASE WHEN old.favourite THEN ' fav' ELSE '' END);
END;
CREATE TRIGGER entries_search_update AFTER UPDATE OF name, tags, part, favourite ON entries BEGIN
  INSERT INTO search(search, rowid, name, tags, facet)
  VALUES ('delete', old.id, old.name, old.tags, 'p' || old.part || CASE WHEN old.favourite THEN ' fav' ELSE '' END);
  INSERT INTO search(rowid, name, tags, facet)
  VALUES (new.id, new.name, new.tags, 'p' || new.part || CASE WHEN new.favourite THEN ' fav' ELSE '' END);
END;
INSERT INTO search(rowid, name, tags, facet)
  SELECT id, name, tags, 'p' || part || CASE WHEN favourite THEN ' fav' ELSE '' END FROM entries;
)sql",
};

constexpr const char* kEntryColumns = "e.id, e.kind, e.part, e.name, e.tags, e.source, e.favourite, e.created, e.changed";

Entry ReadEntry(const Statement& row) {
  return {.id = row.Int(0),
          .kind = static_cast<Kind>(row.Int(1)),
          .part = static_cast<int>(row.Int(2)),
          .name = row.Text(3),
          .tags = row.Text(4),
          .source = row.Text(5),
          .favourite = row.Int(6) != 0,
          .created = row.Int(7),
          .changed = row.Int(8)};
}

// The order of a column, its index and the ORDER BY that walks that index.
std::pair<const char*, std::string> OrderOf(Column column, bool descending) {
  const char* d = descending ? " DESC" : "";
  auto by = [&](std::initializer_list<const char*> columns) {
    std::string text;
    for (const char* c : columns) text += std::string(text.empty() ? "" : ", ") + "e." + c + d;
    return text;
  };
  switch (column) {
    case Column::Part: return {"entries_part", by({"part", "name", "id"})};
    case Column::Tags: return {"entries_tags", by({"tags", "name", "id"})};
    case Column::Source: return {"entries_source", by({"source", "id"})};
    case Column::Date: return {"entries_created", by({"created", "id"})};
    case Column::Name: break;
  }
  return {"entries_name", by({"name", "id"})};
}

// The columns an order sorts by, last the id, each with the parameter that holds an entry's value.
std::vector<std::pair<const char*, int>> KeyOf(Column column) {
  switch (column) {
    case Column::Part: return {{"e.part", 3}, {"e.name", 2}, {"e.id", 1}};
    case Column::Tags: return {{"e.tags", 4}, {"e.name", 2}, {"e.id", 1}};
    case Column::Source: return {{"e.source", 5}, {"e.id", 1}};
    case Column::Date: return {{"e.created", 6}, {"e.id", 1}};
    case Column::Name: break;
  }
  return {{"e.name", 2}, {"e.id", 1}};
}

QString TidyPiece(const QString& text) {
  QString tidy = text.simplified();
  tidy.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  return tidy;
}

}  // namespace

std::string TidyName(const std::string& name) {
  const QString tidy = TidyPiece(QText(name));
  return (tidy.isEmpty() ? TrQ("Library", "Ohne Namen") : tidy).toStdString();
}

std::string TidyTags(const std::string& tags) {
  QStringList kept;
  for (const QString& piece : QText(tags).split(',')) {
    const QString tag = TidyPiece(piece);
    if (!tag.isEmpty() && !kept.contains(tag, Qt::CaseInsensitive)) kept << tag;
  }
  return kept.join(", ").toStdString();
}

std::string SearchExpression(const Query& query) {
  QStringList terms;
  QStringList words;
  for (const QString& word : QText(query.text).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
    // A word of only punctuation finds nothing and restricts nothing.
    if (std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); })) continue;
    QString quoted = word;
    quoted.replace('"', "\"\"");
    words << '"' + quoted + "\"*";
  }
  if (!words.isEmpty()) terms << "{name tags} : (" + words.join(" AND ") + ")";
  if (query.filter != Filter::All) terms << QStringLiteral("facet : p%1").arg(static_cast<int>(query.filter));
  if (query.favouritesOnly) terms << "facet : fav";
  return terms.join(" AND ").toStdString();
}

Library::Library(std::filesystem::path file) : file_(std::move(file)) {}

Library::~Library() {
  statements_.clear();  // before the connection
  db_.reset();
}

std::filesystem::path Library::DefaultFile() {
  const QByteArray own = qgetenv("DAZUR_LIBRARY");
  if (!own.isEmpty()) return std::filesystem::path(own.toStdString());
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return std::filesystem::path(data.toStdString()) / "library.sqlite";
}

std::int64_t Library::Clock() const { return Now ? Now() : QDateTime::currentMSecsSinceEpoch(); }

template <typename F>
auto Library::Guard(F action) -> decltype(action()) {
  Open();
  try {
    return action();
  } catch (const SqliteError& error) {
    throw LibraryError(TrQ("Library", "Bibliothek %1: %2").arg(PathText(file_), error.what()).toStdString());
  }
}

template <typename F>
auto Library::Change(F action) -> decltype(action()) {
  Open();
  if (readOnly_) {
    throw LibraryError(TrQ("Library", "Die Bibliothek %1 ist schreibgeschützt: sie kann nur gelesen, nicht geändert werden")
                           .arg(PathText(file_))
                           .toStdString());
  }
  return Guard(action);
}

void Library::Open() {
  if (db_) return;
  const QString name = PathText(file_);
  auto refuse = [&](const QString& said, const QString& detail = {}) {
    statements_.clear();
    db_.reset();
    throw LibraryError((detail.isNull() ? said.arg(name) : said.arg(name, detail)).toStdString());
  };
  if (file_.empty()) refuse(TrQ("Library", "Für die Bibliothek gibt es keinen Ordner der Benutzerdaten"));
  // What the name stands for is looked at before SQLite touches it: SQLite would put a journal
  // beside a device or a FIFO and read or write it as a database.
  struct stat info {};
  const bool exists = ::stat(file_.c_str(), &info) == 0;
  if (const int error = errno; !exists && error != ENOENT && error != ENOTDIR) {
    refuse(TrQ("Library", "Die Bibliothek %1 kann nicht geöffnet werden: %2"), QString::fromStdString(FileErrorText(error)));
  }
  if (exists && !S_ISREG(info.st_mode)) refuse(TrQ("Library", "Die Bibliothek %1 ist keine gewöhnliche Datei"));
  const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  if (!exists) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      refuse(TrQ("Library", "Der Ordner der Bibliothek %1 kann nicht angelegt werden: %2"), QString::fromStdString(error.message()));
    }
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      const int denied = errno;
      refuse(TrQ("Library", "Die Bibliothek %1 kann nicht angelegt werden: %2"), QString::fromStdString(FileErrorText(denied)));
    }
  }
  // A library the user may only read (a read-only file, folder or file system) is opened for
  // reading: its entries are found and played, and nothing is made beside it.
  readOnly_ = exists && (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0 ||
                         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0);
  Database::Mode mode = exists ? Database::Mode::OpenExisting : Database::Mode::CreateIfMissing;
  if (readOnly_) {
    // Commits of a writer that ended without its checkpoint are in the -wal file; only reading
    // them needs SQLite's index beside it. Without them the file alone is the library, read as it is.
    struct stat wal {};
    const bool pending = ::stat((file_.string() + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    mode = pending ? Database::Mode::ReadOnly : Database::Mode::Immutable;
  }
  try {
    db_ = std::make_unique<Database>(file_, mode);
    // Reading the header is the first access: a file that is no SQLite database fails here,
    // before anything could be written to it.
    const std::int64_t application = db_->QueryInt("PRAGMA application_id");
    const std::int64_t version = db_->QueryInt("PRAGMA user_version");
    const std::int64_t objects = db_->QueryInt("SELECT count(*) FROM sqlite_schema");
    const bool blank = application == 0 && version == 0 && objects == 0;
    if (application != kApplicationId && !blank) refuse(TrQ("Library", "%1 ist keine Bibliothek von dazur; sie bleibt, wie sie ist"));
    if (version > kSchemaVersion) {
      refuse(TrQ("Library", "Die Bibliothek %1 stammt von einer neueren Version von dazur (Schema %2); sie bleibt, wie sie ist"),
             QString::number(version));
    }
    if (readOnly_) {
      // Neither made a library nor brought up to date: that would be writing.
      if (version != kSchemaVersion) {
        refuse(TrQ("Library", "Die Bibliothek %1 ist schreibgeschützt und kann nicht auf den Stand dieser Version gebracht werden"));
      }
      db_->Exec("PRAGMA foreign_keys = ON; PRAGMA mmap_size = 268435456");
      CreateFunctions();
      return;
    }
    if (db_->ReadOnly()) refuse(TrQ("Library", "Die Bibliothek %1 ist schreibgeschützt"));
    sqlite3_busy_timeout(db_->Handle(), 5000);
    // WAL: a commit is one append to the log, readers never block the writer, and a program
    // killed at any point leaves the last commit whole. NORMAL syncs at checkpoints: what a
    // killed program committed stays; only a power cut could lose the last commits.
    db_->QueryText("PRAGMA journal_mode = WAL");
    // A search walks the indexes and looks rows up at every key: reads straight from the
    // mapped file cost no system call each, and its pages are the system's file cache, not
    // memory of the program's own that grows with the library.
    db_->Exec("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; PRAGMA mmap_size = 268435456");
    Migrate(version);
    CreateFunctions();
  } catch (const SqliteError& e) {
    if (e.PrimaryCode() == SQLITE_NOTADB) refuse(TrQ("Library", "%1 ist keine Bibliothek von dazur; sie bleibt, wie sie ist"));
    if (readOnly_ && e.PrimaryCode() == SQLITE_CANTOPEN) {
      refuse(TrQ("Library", "Die Bibliothek %1 ist schreibgeschützt, und ihre letzten Änderungen (in der Datei -wal daneben) lassen sich so nicht lesen"));
    }
    // A library in WAL mode that may not be written cannot even be read without its -shm file.
    if (e.PrimaryCode() == SQLITE_READONLY) refuse(TrQ("Library", "Die Bibliothek %1 ist schreibgeschützt"));
    refuse(TrQ("Library", "Die Bibliothek %1 kann nicht geöffnet werden: %2"), QString::fromUtf8(e.what()));
  }
}

void Library::CreateFunctions() {
  if (sqlite3_create_function_v2(db_->Handle(), "dazur_selected", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this,
                                 &Library::Selected, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw SqliteError(sqlite3_extended_errcode(db_->Handle()), sqlite3_errmsg(db_->Handle()));
  }
}

void Library::Migrate(std::int64_t from) {
  if (from == kSchemaVersion) return;
  Transaction transaction(*db_);
  // Under the write lock: another dazur may have brought it up to date meanwhile.
  const std::int64_t now = db_->QueryInt("PRAGMA user_version");
  for (std::int64_t step = now; step < kSchemaVersion; ++step) db_->Exec(kSteps[step]);
  db_->Exec("PRAGMA application_id = " + std::to_string(kApplicationId) +
            "; PRAGMA user_version = " + std::to_string(kSchemaVersion));
  transaction.Commit();
}

void Library::Selected(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* self = static_cast<const Library*>(sqlite3_user_data(context));
  const std::int64_t id = sqlite3_value_int64(values[0]);
  const std::vector<std::uint64_t>* bits = self->selected_;
  const bool in = bits && id >= 0 && static_cast<std::size_t>(id >> 6) < bits->size() &&
                  (((*bits)[static_cast<std::size_t>(id >> 6)] >> (id & 63)) & 1u);
  sqlite3_result_int(context, in ? 1 : 0);
}

Statement& Library::Cached(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) it = statements_.emplace(sql, std::make_unique<Statement>(db_->Prepare(sql))).first;
  return *it->second;
}

AddResult Library::Add(const Addition& addition) { return AddAll(std::span<const Addition>(&addition, 1)).front(); }

std::vector<AddResult> Library::AddAll(std::span<const Addition> additions) {
  return Change([&] {
    std::vector<AddResult> results;
    results.reserve(additions.size());
    Transaction transaction(*db_);
    for (const Addition& addition : additions) results.push_back(AddOne(addition));
    transaction.Commit();
    return results;
  });
}

AddResult Library::AddOne(const Addition& addition) {
  const Item& item = addition.item;
  // Only what could go to the device is kept.
  switch (item.kind) {
    case Kind::Sound: RecordOf(item); break;
    case Kind::PercSet: PercSetOf(item); break;
    case Kind::Backup: BackupOf(item); break;
  }
  const Hash hash = ContentHash(item);
  Statement& find = Cached("SELECT id, name, tags FROM entries WHERE hash = ?1");
  find.Bind(1, hash);
  if (find.Step()) {
    AddResult result{.outcome = AddResult::Outcome::Known, .id = find.Int(0), .name = find.Text(1)};
    const std::string tags = find.Text(2);
    find.Reset();
    std::string merged = TidyTags(tags);
    if (addition.namedAfterFile) {
      const QString name = QText(TidyName(addition.name));
      if (name.compare(QText(result.name), Qt::CaseInsensitive) != 0) {
        // A comma would split the name into two tags.
        const std::string withName = TidyTags(merged + "," + QString(name).replace(',', ' ').toStdString());
        result.nameAdded = withName != merged;
        merged = withName;
      }
    }
    const std::string withTags = TidyTags(merged + "," + addition.tags);
    result.tagsAdded = withTags != merged;
    if (withTags != tags) Update(result.id, "tags", withTags);
    return result;
  }
  find.Reset();
  Statement& insert = Cached(
      "INSERT INTO entries(kind, part, name, tags, favourite, source, created, changed, hash) "
      "VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6, ?6, ?7)");
  const std::string name = TidyName(addition.name);
  insert.Bind(1, static_cast<std::int64_t>(item.kind))
      .Bind(2, static_cast<std::int64_t>(item.part))
      .Bind(3, name)
      .Bind(4, TidyTags(addition.tags))
      .Bind(5, addition.source)
      .Bind(6, Clock())
      .Bind(7, hash);
  insert.Run();
  const std::int64_t id = db_->LastInsertId();
  const char* content = item.kind == Kind::Sound     ? "INSERT INTO sounds(entry, record) VALUES (?1, ?2)"
                        : item.kind == Kind::PercSet ? "INSERT INTO perc_sets(entry, nibbles) VALUES (?1, ?2)"
                                                     : "INSERT INTO backups(entry, syx) VALUES (?1, ?2)";
  Cached(content).Bind(1, id).Bind(2, item.content).Run();
  return {.outcome = AddResult::Outcome::Added, .id = id, .name = name};
}

void Library::Update(std::int64_t id, const char* column, const std::string& value) {
  Cached(std::string("UPDATE entries SET ") + column + " = ?2, changed = ?3 WHERE id = ?1")
      .Bind(1, id)
      .Bind(2, value)
      .Bind(3, Clock())
      .Run();
}

void Library::Rename(std::int64_t id, const std::string& name) {
  Change([&] {
    Transaction transaction(*db_);
    Update(id, "name", TidyName(name));
    transaction.Commit();
  });
}

void Library::SetTags(std::int64_t id, const std::string& tags) {
  Change([&] {
    Transaction transaction(*db_);
    Update(id, "tags", TidyTags(tags));
    transaction.Commit();
  });
}

void Library::SetFavourite(std::int64_t id, bool favourite) {
  Change([&] {
    Transaction transaction(*db_);
    Cached("UPDATE entries SET favourite = ?2, changed = ?3 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, favourite ? 1 : 0)
        .Bind(3, Clock())
        .Run();
    transaction.Commit();
  });
}

void Library::Remove(std::span<const std::int64_t> ids) {
  Change([&] {
    Transaction transaction(*db_);
    Statement& remove = Cached("DELETE FROM entries WHERE id = ?1");
    for (const std::int64_t id : ids) remove.Bind(1, id).Run();
    transaction.Commit();
  });
}

std::optional<Entry> Library::Find(std::int64_t id) {
  return Guard([&]() -> std::optional<Entry> {
    Statement& find = Cached(std::string("SELECT ") + kEntryColumns + " FROM entries e WHERE e.id = ?1");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    Entry entry = ReadEntry(find);
    find.Reset();
    return entry;
  });
}

Item Library::Content(std::int64_t id) {
  return Guard([&] {
    Statement& content = Cached(
        "SELECT e.kind, e.part, coalesce(s.record, p.nibbles, b.syx) FROM entries e "
        "LEFT JOIN sounds s ON s.entry = e.id LEFT JOIN perc_sets p ON p.entry = e.id "
        "LEFT JOIN backups b ON b.entry = e.id WHERE e.id = ?1");
    content.Bind(1, id);
    if (!content.Step()) throw LibraryError(TrQ("Library", "Der Eintrag ist nicht mehr in der Bibliothek").toStdString());
    Item item{static_cast<Kind>(content.Int(0)), static_cast<int>(content.Int(1)), content.Blob(2)};
    content.Reset();
    return item;
  });
}

std::int64_t Library::Count() {
  return Guard([&] {
    Statement& count = Cached("SELECT count(*) FROM entries");
    count.Step();
    const std::int64_t n = count.Int(0);
    count.Reset();
    return n;
  });
}

Selection Library::Select(const Query& query) {
  return Guard([&] {
    Selection selection{.query = query, .expression = SearchExpression(query)};
    if (selection.expression.empty()) {
      selection.count = Count();
      return selection;
    }
    selection.all = false;
    Statement& last = Cached("SELECT coalesce(max(id), 0) FROM entries");
    last.Step();
    const std::int64_t maxId = last.Int(0);
    last.Reset();
    selection.bits.assign(static_cast<std::size_t>(maxId / 64 + 1), 0);
    Statement& match = Cached("SELECT rowid FROM search WHERE search MATCH ?1");
    match.Bind(1, selection.expression);
    selection.ids = "[";
    while (match.Step()) {
      const std::int64_t id = match.Int(0);
      if (id < 0 || id > maxId) continue;
      selection.bits[static_cast<std::size_t>(id >> 6)] |= std::uint64_t{1} << (id & 63);
      if (selection.count < fewMatches) selection.ids += (selection.count > 0 ? "," : "") + std::to_string(id);
      ++selection.count;
    }
    match.Reset();
    selection.ids += "]";
    // Few matches are read by their ids and sorted; many by walking the order with the bitmap.
    selection.few = selection.count <= fewMatches;
    if (selection.few) {
      selection.bits = {};
    } else {
      selection.ids = {};
    }
    return selection;
  });
}

std::vector<Entry> Library::Rows(const Selection& selection, std::int64_t offset, int limit) {
  return Guard([&] {
    std::vector<Entry> rows;
    if (!selection.all && selection.count == 0) return rows;
    const auto [index, order] = OrderOf(selection.query.sort, selection.query.descending);
    std::string sql = std::string("SELECT ") + kEntryColumns;
    const bool few = !selection.all && selection.few;
    if (few) {
      // Each match looked up by its id, then sorted: the cost is the matches.
      sql += " FROM json_each(?3) AS j CROSS JOIN entries AS e ON e.id = j.value";
    } else {
      // Walking the order's index and stopping once the page is full: the cost is the rows
      // passed over, not the rows matched.
      sql += std::string(" FROM entries AS e INDEXED BY ") + index;
      if (!selection.all) sql += " WHERE dazur_selected(e.id)";
    }
    sql += " ORDER BY " + order + " LIMIT ?1 OFFSET ?2";
    Statement& page = Cached(sql);
    page.Bind(1, limit).Bind(2, offset);
    if (few) page.Bind(3, selection.ids);
    selected_ = &selection.bits;
    try {
      while (page.Step()) rows.push_back(ReadEntry(page));
    } catch (...) {
      selected_ = nullptr;
      throw;
    }
    page.Reset();
    selected_ = nullptr;
    return rows;
  });
}

std::optional<std::int64_t> Library::RowOf(const Selection& selection, std::int64_t id) {
  return Guard([&]() -> std::optional<std::int64_t> {
    const std::optional<Entry> entry = Find(id);
    if (!entry) return std::nullopt;
    const bool few = !selection.all && selection.few;
    if (!selection.all && !few) {
      const auto word = static_cast<std::size_t>(id >> 6);
      if (id < 0 || word >= selection.bits.size() || !((selection.bits[word] >> (id & 63)) & 1u)) return std::nullopt;
    }
    // The rows before it are those whose key sorts before its key, in the order's direction:
    // the same comparison ORDER BY makes, each column with its own collation.
    std::string columns, values;
    for (const auto& [column, parameter] : KeyOf(selection.query.sort)) {
      columns += std::string(columns.empty() ? "" : ", ") + column;
      values += (values.empty() ? "?" : ", ?") + std::to_string(parameter);
    }
    const std::string before = "(" + columns + ") " + (selection.query.descending ? ">" : "<") + " (" + values + ")";
    std::string sql = "SELECT count(*), ";
    if (few) {
      sql += "(SELECT count(*) FROM json_each(?7) WHERE value = ?1) FROM json_each(?7) AS j CROSS JOIN entries AS e "
             "ON e.id = j.value WHERE " + before;
    } else {
      sql += "1 FROM entries AS e WHERE " + before + (selection.all ? "" : " AND dazur_selected(e.id)");
    }
    Statement& count = Cached(sql);
    for (const auto& [column, parameter] : KeyOf(selection.query.sort)) {
      switch (parameter) {
        case 1: count.Bind(1, id); break;
        case 2: count.Bind(2, entry->name); break;
        case 3: count.Bind(3, static_cast<std::int64_t>(entry->part)); break;
        case 4: count.Bind(4, entry->tags); break;
        case 5: count.Bind(5, entry->source); break;
        case 6: count.Bind(6, entry->created); break;
      }
    }
    if (few) count.Bind(7, selection.ids);
    selected_ = &selection.bits;
    std::int64_t row = 0;
    bool member = false;
    try {
      count.Step();
      row = count.Int(0);
      member = count.Int(1) > 0;
    } catch (...) {
      selected_ = nullptr;
      throw;
    }
    count.Reset();
    selected_ = nullptr;
    if (!member) return std::nullopt;
    return row;
  });
}

}  // namespace dazur::library
