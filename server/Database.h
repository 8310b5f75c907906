#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Server {

using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
// A result row: each column as text, or nullopt for SQL NULL.
using SqlRow = std::vector<std::optional<std::string>>;

// One connection to SQLite or PostgreSQL. Statements are written once with $1, $2 … placeholders and
// are prepared on first use and kept; values are always bound, never spliced into the text.
// Every operation throws DbError on failure. Not thread-safe: one owner thread.
class Database {
 public:
  enum class Dialect { Sqlite, Postgres };

  virtual ~Database() = default;

  // "sqlite:PATH" or "postgresql://…" / "postgres://…". Returns null and fills `error` when the URL is
  // malformed or the database cannot be opened.
  static std::unique_ptr<Database> Open(const std::string& url, std::string& error);

  virtual Dialect GetDialect() const = 0;
  // Runs statements without parameters (schema, transaction control).
  virtual void Execute(const std::string& sql) = 0;
  // Runs one statement with bound parameters and returns its rows.
  virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  // Opens a write transaction (SQLite takes the write lock at once).
  virtual void Begin() = 0;
  // A short description for logs, without any password.
  virtual std::string Describe() const = 0;
};

}  // namespace Server
