#pragma once

#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "server/Database.h"

namespace Server {

// PostgreSQL through libpq. Statements are prepared once per connection; parameters travel as text,
// separately from the statement.
class PostgresDatabase : public Database {
 public:
  ~PostgresDatabase() override;

  // Returns null and fills `error` (without the password) when the server cannot be reached.
  static std::unique_ptr<PostgresDatabase> Open(const std::string& url, std::string& error);

  Dialect GetDialect() const override { return Dialect::Postgres; }
  void Execute(const std::string& sql) override;
  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override;
  void Begin() override { Execute("BEGIN"); }
  std::string Describe() const override { return description_; }

 private:
  PostgresDatabase(PGconn* conn, std::string description)
      : conn_(conn), description_(std::move(description)) {}
  void EnsureConnected();
  [[noreturn]] void Fail(const char* what, PGresult* result);

  PGconn* conn_;
  std::string description_;
  std::unordered_map<std::string, std::string> statements_;
};

}  // namespace Server
