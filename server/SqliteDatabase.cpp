/*
 * Runs the shared SQL statements on one SQLite connection. Open configures the connection, and
 * Query prepares each distinct statement once, keeps it in statements_ and returns all values as
 * text. Failures after opening travel as DbError, marked retryable when the database was busy or
 * locked. The connection is opened without SQLite's own mutex, so two threads must not use one
 * object at the same time.
 */
#include "server/SqliteDatabase.h"

#include <filesystem>

#include "server/DbError.h"

namespace Server {

namespace {

// SQLite numbers its parameters ?1, ?2 …; the shared statements are written with $1, $2 ….
std::string ToSqlitePlaceholders(const std::string& sql) {
  // Only the dollar sign is replaced, so $12 becomes ?12 and the length stays the same.
  std::string out = sql;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  }
  return out;
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "the sqlite URL has no path (sqlite:PATH)";
    return nullptr;
  }
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // An error here is not checked; if the folder is missing, opening the file fails and reports it.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // SQLite usually returns a handle even when opening fails, and it must be closed. Closing null
    // does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // From here the object owns the handle, so the early return below closes it.
  std::unique_ptr<SqliteDatabase> result(new SqliteDatabase(db, path));
  try {
    sqlite3_busy_timeout(db, 5000);
    result->Execute("PRAGMA journal_mode=WAL");
    result->Execute("PRAGMA synchronous=FULL");
    result->Execute("PRAGMA foreign_keys=ON");
    // Checkpoints run in the background (SqliteCheckpointer); this is only the backstop if they fall behind.
    result->Execute("PRAGMA wal_autocheckpoint=20000");
  } catch (const DbError& e) {
    error = "cannot use " + path + ": " + e.what();
    return nullptr;
  }
  return result;
}

SqliteDatabase::~SqliteDatabase() {
  // Statements must be finalized first; sqlite3_close refuses a connection that still has some.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteDatabase::Fail(const char* what, int code) {
  const bool retryable = code == SQLITE_BUSY || code == SQLITE_LOCKED;
  throw DbError(std::string(what) + ": " + sqlite3_errmsg(db_), retryable);
}

void SqliteDatabase::Execute(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw DbError("sqlite: " + text, rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  }
}

void SqliteDatabase::Begin() {
  // IMMEDIATE takes the write lock at once, so a busy database shows up here and not at the first
  // write inside the transaction.
  Execute("BEGIN IMMEDIATE");
}

sqlite3_stmt* SqliteDatabase::Prepare(const std::string& sql) {
  // The key is the text as the caller wrote it, before the placeholders are changed.
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  const std::string text = ToSqlitePlaceholders(sql);
  const int rc = sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) Fail("sqlite prepare", rc);
  statements_.emplace(sql, stmt);
  return stmt;
}

std::vector<SqlRow> SqliteDatabase::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* stmt = Prepare(sql);
  // A cached statement may still hold its last run. It must be reset before binding, and clearing
  // makes parameters that are not given NULL.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    const SqlValue& value = params[i];
    if (std::holds_alternative<int64_t>(value)) {
      rc = sqlite3_bind_int64(stmt, index, std::get<int64_t>(value));
    } else if (std::holds_alternative<double>(value)) {
      rc = sqlite3_bind_double(stmt, index, std::get<double>(value));
    } else if (std::holds_alternative<std::string>(value)) {
      const std::string& text = std::get<std::string>(value);
      // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on the
      // caller's string.
      rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(stmt, index);
    }
    if (rc != SQLITE_OK) Fail("sqlite bind", rc);
  }
  std::vector<SqlRow> rows;
  const int columns = sqlite3_column_count(stmt);
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      // Keeps the cached statement from staying half-run after the throw.
      sqlite3_reset(stmt);
      Fail("sqlite step", rc);
    }
    SqlRow row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        // The byte count keeps text with embedded zero bytes whole. It is asked for after
        // sqlite3_column_text, which may convert the value: the integer 42 arrives as "42".
        row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_reset(stmt);
  return rows;
}

}  // namespace Server
