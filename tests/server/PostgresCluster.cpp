/*
 * Creates a fresh PostgreSQL database for each caller. NewDatabase asks ClusterPort for a port,
 * then connects to that cluster's postgres database and runs CREATE DATABASE. The first call to
 * ClusterPort settles on the shared cluster named in the environment or starts one by script, and
 * its outcome is kept for the rest of the process.
 */
#include "tests/server/PostgresCluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace ServerTests {

namespace {

// A missing or empty file gives an empty string, which callers take to mean that there is no
// cluster.
std::string ReadPort(const std::filesystem::path& dir) {
  std::ifstream in(dir / "port");
  std::string port;
  in >> port;
  return port;
}

// The cluster this process started, stopped when the process ends.
struct OwnCluster {
  std::filesystem::path dir;
  ~OwnCluster() {
    if (!dir.empty()) {
      const std::string command = std::string(BRAKKOR_PG_CLUSTER_SCRIPT) + " stop '" + dir.string() + "'";
      const int status = std::system(command.c_str());
      (void)status;
    }
  }
};

std::string ClusterPort(std::string& why) {
  static std::mutex mutex;
  static OwnCluster own;
  static std::string port;
  static std::string failure;
  static bool tried = false;
  std::lock_guard lock(mutex);
  // Failure is remembered as well, so later tests get the same reason at once instead of running
  // the script again.
  if (tried) {
    why = failure;
    return port;
  }
  tried = true;
  if (const char* shared = std::getenv("BRAKKOR_TEST_PG_DIR"); shared != nullptr && shared[0] != '\0') {
    port = ReadPort(shared);
    if (!port.empty()) return port;
  }
  own.dir = std::filesystem::temp_directory_path() / ("brakkor-pg-" + std::to_string(getpid()));
  const std::string command =
      std::string(BRAKKOR_PG_CLUSTER_SCRIPT) + " start '" + own.dir.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) == 0) port = ReadPort(own.dir);
  if (port.empty()) {
    // An empty dir keeps ~OwnCluster from running the stop command for a cluster that never came
    // up.
    own.dir.clear();
    failure = "PostgreSQL is not available (install postgresql)";
  }
  why = failure;
  return port;
}

}  // namespace

bool PostgresCluster::Required() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

std::string PostgresCluster::NewDatabase(std::string& why) {
  const std::string port = ClusterPort(why);
  if (port.empty()) return "";
  static std::mutex mutex;
  static int counter = 0;
  std::string name;
  {
    std::lock_guard lock(mutex);
    // Several test processes may share a cluster, hence the process id, as in t812_3. Such a name
    // needs no quoting in SQL.
    name = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  }
  const std::string admin = "postgresql://postgres@127.0.0.1:" + port + "/postgres";
  PGconn* conn = PQconnectdb(admin.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    why = std::string("cannot reach the test cluster: ") + PQerrorMessage(conn);
    // libpq requires this even after a failed connection, and the error text must be copied first
    // because the connection owns it.
    PQfinish(conn);
    return "";
  }
  PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!ok) why = std::string("CREATE DATABASE failed: ") + PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  return ok ? "postgresql://postgres@127.0.0.1:" + port + "/" + name : "";
}

}  // namespace ServerTests
