/*
 * Runs one SQL statement on a database file and returns its rows as text. Each Query opens and
 * closes a connection of its own, and errors are thrown only after SQLite's handles are released.
 */
#include "tests/support/loopback/ServiceDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace TestSupport {

ServiceDatabase::ServiceDatabase(std::string folder) : _path(std::move(folder) + "/brakkor.db") {}

std::vector<ServiceDatabase::Row> ServiceDatabase::Query(const std::string& sql) const {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle that holds the message and must be closed; null
    // means it could not be allocated.
    const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + _path + ": " + error);
  }
  // Waits up to 5 seconds for a lock held by another connection before the step fails as busy.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    const std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(sql + ": " + error);
  }
  std::vector<Row> rows;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    Row row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
      } else {
        // SQLite owns this text and may free it at the next step, so it is copied into the row.
        row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
      }
    }
    rows.push_back(std::move(row));
  }
  // The message is copied before finalize and close, which can invalidate it. A failure midway
  // drops the rows read so far.
  const std::string error = step == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (!error.empty()) throw std::runtime_error(sql + ": " + error);
  return rows;
}

}  // namespace TestSupport
