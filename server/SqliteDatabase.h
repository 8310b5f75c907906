#pragma once

#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "server/Database.h"

namespace Server {

// SQLite in WAL mode with full synchronous commits: a committed transaction survives a crash of the
// process and of the machine.
class SqliteDatabase : public Database {
 public:
  ~SqliteDatabase() override;

  // Creates the file (and its folder) when missing. Returns null and fills `error` on failure.
  static std::unique_ptr<SqliteDatabase> Open(const std::string& path, std::string& error);

  Dialect GetDialect() const override { return Dialect::Sqlite; }
  void Execute(const std::string& sql) override;
  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override;
  void Begin() override;
  std::string Describe() const override { return "sqlite:" + path_; }

 private:
  SqliteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  sqlite3_stmt* Prepare(const std::string& sql);
  [[noreturn]] void Fail(const char* what, int code);

  sqlite3* db_;
  std::string path_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace Server
