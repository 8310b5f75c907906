/*
 * Gives each test a database of its own, a service running on it and direct access to what was
 * stored. SetUp chooses the database from the test parameter and starts the first service; later
 * StartServer calls add processes on the same url_. TearDown stops them all, checks their logs and
 * removes the SQLite directory.
 */
#include "tests/server/BackendTest.h"

#include <unistd.h>

#include <filesystem>

#include "tests/server/PostgresCluster.h"

namespace ServerTests {

void BackendTest::SetUp() {
  if (GetParam() == "postgresql") {
    std::string why;
    url_ = PostgresCluster::NewDatabase(why);
    if (url_.empty()) {
      // Without a PostgreSQL database the test is skipped, unless the cluster is required, when it
      // fails instead.
      if (PostgresCluster::Required()) FAIL() << why;
      GTEST_SKIP() << why;
    }
  } else {
    // The process id separates parallel runs, the counter the tests within one.
    static int counter = 0;
    dir_ = (std::filesystem::temp_directory_path() / "brakkor-server-tests" /
            ("db-" + std::to_string(getpid()) + "-" + std::to_string(++counter)))
               .string();
    std::filesystem::remove_all(dir_);
    url_ = "sqlite:" + dir_ + "/server.db";
  }
  StartServer();
}

void BackendTest::TearDown() {
  for (auto& server : servers_) {
    server->Stop();
    EXPECT_EQ(server->Log().find(TrackerClient::kSecret), std::string::npos)
        << "the secret key reached the log";
  }
  servers_.clear();
  // With an error code, remove_all reports failure without throwing.
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

ServerProcess& BackendTest::StartServer(const std::vector<std::string>& extraArgs) {
  servers_.push_back(std::make_unique<ServerProcess>(url_, extraArgs));
  EXPECT_TRUE(servers_.back()->Start()) << servers_.back()->Log();
  return *servers_.back();
}

std::unique_ptr<Server::Database> BackendTest::Db() {
  std::string error;
  auto db = Server::Database::Open(url_, error);
  EXPECT_NE(db, nullptr) << error;
  return db;
}

std::vector<std::string> BackendTest::Rows(const std::string& sql,
                                           const std::vector<Server::SqlValue>& params) {
  auto db = Db();
  std::vector<std::string> out;
  if (!db) return out;
  for (const auto& row : db->Query(sql, params)) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += "|";
      line += row[i].value_or("NULL");
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace ServerTests
