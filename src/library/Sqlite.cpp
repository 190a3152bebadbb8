/*
 * Wraps SQLite's C interface so that every failing call raises SqliteError with the extended code
 * and message. Database owns a connection and prepares Statements from it. Each Statement owns one
 * prepared statement and keeps the raw connection pointer only to read errors. Transaction opens a
 * write transaction on a Database and rolls it back in its destructor unless Commit succeeded.
 */
#include "library/Sqlite.h"

#include <utility>

namespace dazur::library {
namespace {

[[noreturn]] void Fail(sqlite3* db, int code) {
  // The connection's extended code and message are preferred; with no connection, the plain code
  // and its generic text are used.
  const int extended = db ? sqlite3_extended_errcode(db) : code;
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  // If the connection gives no message, SQLite's generic text for the code is used.
  throw SqliteError(extended, message ? message : sqlite3_errstr(code));
}

void Check(sqlite3* db, int code) {
  if (code != SQLITE_OK) Fail(db, code);
}

// A file name as a URI: every byte that could end the path or start an escape is escaped.
std::string FileUri(const std::filesystem::path& file) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    // Each byte at or below space, at or above DEL, and every %, ? and # becomes %XX; e.g. a space
    // becomes %20. Slashes are kept, so the path keeps its parts, and a UTF-8 character is escaped
    // byte by byte.
    if (c <= 0x20 || c >= 0x7F || c == '%' || c == '?' || c == '#') {
      uri += '%';
      // The high four bits, then the low four, each give one hex digit.
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The length is passed, so sql need not end in a null byte; with no tail pointer, any text after
  // the first statement is ignored. PERSISTENT tells SQLite the statement will be kept and reused.
  Check(db_, sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &statement_, nullptr));
}

// A moved-from Statement holds null, which sqlite3_finalize accepts.
Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement this object already holds is released before it takes over the other's.
    sqlite3_finalize(statement_);
    db_ = other.db_;
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(db_, sqlite3_bind_int64(statement_, index, value));
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
  Check(db_, sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::Bind(int index, std::span<const std::uint8_t> blob) {
  // A zero-length blob is still a blob, never NULL.
  static const std::uint8_t kEmpty = 0;
  // SQLite would bind a null data pointer as NULL, so for an empty span the address of one static
  // byte is passed with length 0.
  Check(db_, sqlite3_bind_blob(statement_, index, blob.empty() ? &kEmpty : blob.data(), static_cast<int>(blob.size()),
                               SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::BindNull(int index) {
  Check(db_, sqlite3_bind_null(statement_, index));
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // The statement is left ready for another run; the error stays the connection's to report.
  const int extended = sqlite3_extended_errcode(db_);
  const std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(statement_);
  throw SqliteError(extended, message);
}

void Statement::Run() {
  // Every row is stepped through and discarded; the reset then readies the statement to run again
  // with the same bindings.
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() { sqlite3_reset(statement_); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // sqlite3_column_bytes after sqlite3_column_text gives the text's byte length; a NULL column
  // reads as an empty string, which only IsNull tells apart from empty text.
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

std::vector<std::uint8_t> Statement::Blob(int column) const {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  // A zero-length blob comes back as a null pointer and becomes an empty vector.
  return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

Database::Database(const std::filesystem::path& file, Mode mode) {
  const bool reading = mode == Mode::ReadOnly || mode == Mode::Immutable;
  // The read modes need SQLITE_OPEN_URI because their parameters are passed in the name; NOMUTEX
  // leaves the connection unserialised, and EXRESCODE makes calls return extended codes.
  const int flags = (reading ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE) |
                    (mode == Mode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX |
                    SQLITE_OPEN_EXRESCODE;
  // The read-only modes are said in the name, as a URI.
  const std::string name = !reading                  ? file.string()
                           : mode == Mode::Immutable ? FileUri(file) + "?mode=ro&immutable=1"
                                                     : FileUri(file) + "?mode=ro";
  const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    // A failed open may still yield a handle; its message and code are read before it is closed,
    // and sqlite3_close accepts null.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const int extended = db_ ? sqlite3_extended_errcode(db_) : code;
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(extended, message);
  }
}

Database::~Database() {
  // Statements are finalised by their owners first; v2 closes once the last of them is gone.
  sqlite3_close_v2(db_);
}

void Database::Exec(std::string_view sql) {
  // The text is copied to get the null byte that sqlite3_exec needs.
  const std::string text(sql);
  Check(db_, sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr));
}

std::int64_t Database::QueryInt(std::string_view sql) const {
  Statement statement = Prepare(sql);
  // With no row, the result is 0, the same as a row holding 0.
  return statement.Step() ? statement.Int(0) : 0;
}

std::string Database::QueryText(std::string_view sql) const {
  Statement statement = Prepare(sql);
  return statement.Step() ? statement.Text(0) : std::string();
}

Transaction::Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!open_) return;
  // A failed statement may already have ended the transaction; then there is nothing to undo.
  if (!sqlite3_get_autocommit(db_.Handle())) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  // If COMMIT throws, open_ stays true and the destructor rolls back.
  db_.Exec("COMMIT");
  open_ = false;
}

}  // namespace dazur::library
