#pragma once

#include <string>

namespace ServerTests {

// A throwaway PostgreSQL cluster for the tests. CTest starts one for the whole run (BRAKKOR_TEST_PG_DIR
// names its folder); a test binary run alone starts its own and stops it at exit.
class PostgresCluster {
 public:
  // The URL of a new, empty database, or "" with the reason in `why` when PostgreSQL is not available.
  static std::string NewDatabase(std::string& why);
  // Under CI=true a missing PostgreSQL is a failure, elsewhere its cases are skipped.
  static bool Required();
};

}  // namespace ServerTests
