#pragma once
// A thin owner of SQLite's handles: a connection, its prepared statements and a write
// transaction, each released by its destructor. Every failure raises SqliteError with SQLite's
// own message; the library turns it into the text the user reads.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dazur::library {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  // SQLite's extended result code.
  int Code() const { return code_; }
  int PrimaryCode() const { return code_ & 0xFF; }

 private:
  int code_;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in SQL's ?1.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::span<const std::uint8_t> blob);
  Statement& BindNull(int index);
  // True while a row is there to read; false when the statement is done.
  bool Step();
  // Runs a statement that returns no rows (or whose rows do not matter) to its end.
  void Run();
  // Ready to run again; the bindings stay.
  void Reset();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::vector<std::uint8_t> Blob(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  // ReadOnly reads and never writes, but may make the -shm file that reading a WAL needs;
  // Immutable reads the file alone, with no lock and no file beside it, for a file nobody changes.
  enum class Mode { OpenExisting, CreateIfMissing, ReadOnly, Immutable };
  // Opens without touching the file's content; nothing is read or written until a statement runs.
  Database(const std::filesystem::path& file, Mode mode);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs one or more statements that return nothing.
  void Exec(std::string_view sql);
  Statement Prepare(std::string_view sql) const { return Statement(db_, sql); }
  // The first column of the first row of a query: for PRAGMAs and counts.
  std::int64_t QueryInt(std::string_view sql) const;
  std::string QueryText(std::string_view sql) const;
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  bool ReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE: the write lock is taken at once, so the transaction cannot fail later for want
// of it. Undone by the destructor unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace dazur::library
