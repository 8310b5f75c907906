#pragma once

#include "server/Database.h"

namespace Server {

// The numbered migrations of the service's tables. Applying them is idempotent, and safe when several
// processes start at once on one PostgreSQL database.
class Schema {
 public:
  // Brings the database up to the latest version; throws DbError.
  static void Migrate(Database& db);
  static int LatestVersion();
};

}  // namespace Server
