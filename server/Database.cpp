/*
 * Picks the backend from the URL's scheme and passes that backend's result and error on unchanged.
 */
#include "server/Database.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace Server {

std::unique_ptr<Database> Database::Open(const std::string& url, std::string& error) {
  // rfind with position 0 tests only the prefix; "sqlite:" is 7 characters, so sqlite:a.db opens
  // a.db.
  if (url.rfind("sqlite:", 0) == 0) return SqliteDatabase::Open(url.substr(7), error);
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return PostgresDatabase::Open(url, error);
  }
  error = "unsupported database URL (expected sqlite:PATH or postgresql://…)";
  return nullptr;
}

}  // namespace Server
