/*
 * Runs SQL over one libpq connection. Execute sends plain text, while Query prepares each distinct
 * statement once and binds its values; both first restore a connection known to be down. Failures
 * end in Fail, which frees the result and throws a DbError saying whether the transaction is worth
 * running again. Nothing is repeated here: that is left to the caller.
 */
#include "server/PostgresDatabase.h"

#include <cstring>

#include "server/DbError.h"

namespace Server {

namespace {

std::string ConnectionError(PGconn* conn) {
  std::string text = conn ? PQerrorMessage(conn) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Deadlocks and serialization failures go away when the transaction runs again; so does a lost or cut
// connection (class 08, and 57P: the server ended the session), after a reconnect.
bool IsRetryable(const char* sqlstate) {
  // Without an SQLSTATE the error did not come from the server, as when the connection drops, so
  // it counts as retryable.
  if (sqlstate == nullptr) return true;
  return std::strcmp(sqlstate, "40P01") == 0 || std::strcmp(sqlstate, "40001") == 0 ||
         std::strncmp(sqlstate, "08", 2) == 0 || std::strncmp(sqlstate, "57P", 3) == 0;
}

}  // namespace

std::unique_ptr<PostgresDatabase> PostgresDatabase::Open(const std::string& url, std::string& error) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
    error = "cannot connect to PostgreSQL: " + ConnectionError(conn);
    // libpq wants PQfinish even after a failed connect, and it accepts null.
    PQfinish(conn);
    return nullptr;
  }
  // Built from the parsed parts because the URL itself may hold a password.
  std::string description = "postgresql://" + std::string(PQuser(conn)) + "@" + PQhost(conn) + ":" +
                            PQport(conn) + "/" + PQdb(conn);
  // From here the object owns the connection, so the failure return below closes it too.
  std::unique_ptr<PostgresDatabase> db(new PostgresDatabase(conn, std::move(description)));
  try {
    db->Execute("SET client_min_messages = warning");
  } catch (const DbError& e) {
    error = e.what();
    return nullptr;
  }
  return db;
}

PostgresDatabase::~PostgresDatabase() {
  PQfinish(conn_);
}

// PQstatus reports only what libpq has already noticed; a connection that breaks during a
// statement fails that statement and is reset on the next call.
void PostgresDatabase::EnsureConnected() {
  if (PQstatus(conn_) == CONNECTION_OK) return;
  PQreset(conn_);
  // Prepared statements belong to the old server session, so their names must be forgotten along
  // with it.
  statements_.clear();
  if (PQstatus(conn_) != CONNECTION_OK) throw DbError("PostgreSQL: " + ConnectionError(conn_), true);
}

// Takes ownership of `result`, which may be null; callers must not clear it again.
void PostgresDatabase::Fail(const char* what, PGresult* result) {
  // The state points into `result`, so it is judged, and the message copied, before PQclear.
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const bool retryable = IsRetryable(state);
  std::string message =
      std::string(what) + ": " + (result ? PQresultErrorMessage(result) : ConnectionError(conn_));
  while (!message.empty() && message.back() == '\n') message.pop_back();
  PQclear(result);
  throw DbError(message, retryable);
}

// PQexec accepts several statements separated by semicolons, which a prepared statement does not.
void PostgresDatabase::Execute(const std::string& sql) {
  EnsureConnected();
  PGresult* result = PQexec(conn_, sql.c_str());
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("PostgreSQL", result);
  PQclear(result);
}

std::vector<SqlRow> PostgresDatabase::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  EnsureConnected();
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    // The map only grows until a reconnect empties it, so its size gives an unused name: s0, s1
    // and so on.
    std::string name = "s" + std::to_string(statements_.size());
    // No parameter types are given, so the server infers them from the statement.
    PGresult* prepared = PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK) Fail("PostgreSQL prepare", prepared);
    PQclear(prepared);
    it = statements_.emplace(sql, std::move(name)).first;
  }
  // Sized up front and never resized, so the c_str pointers stored in `values` stay valid until
  // the call.
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  for (size_t i = 0; i < params.size(); ++i) {
    const SqlValue& value = params[i];
    if (std::holds_alternative<int64_t>(value)) {
      texts[i] = std::to_string(std::get<int64_t>(value));
    } else if (std::holds_alternative<double>(value)) {
      char buffer[64];
      // 17 significant digits are enough for a double to survive the trip through text.
      std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(value));
      texts[i] = buffer;
    } else if (std::holds_alternative<std::string>(value)) {
      texts[i] = std::get<std::string>(value);
    } else {
      // The value's pointer stays null, which libpq sends as SQL NULL.
      continue;
    }
    values[i] = texts[i].c_str();
  }
  PGresult* result = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()), values.data(),
                                    nullptr, nullptr, 0);
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("PostgreSQL", result);
  std::vector<SqlRow> rows;
  const int count = PQntuples(result);
  const int columns = PQnfields(result);
  rows.reserve(count);
  for (int r = 0; r < count; ++r) {
    SqlRow row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      // PQgetvalue returns an empty string for NULL too, so only this test tells them apart.
      if (PQgetisnull(result, r, c)) {
        row.emplace_back(std::nullopt);
      } else {
        row.emplace_back(
            std::string(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c))));
      }
    }
    rows.push_back(std::move(row));
  }
  PQclear(result);
  return rows;
}

}  // namespace Server
