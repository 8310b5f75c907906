#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/Database.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TrackerClient.h"

namespace ServerTests {

// A test that runs once on SQLite and once on PostgreSQL, each with an empty database of its own and the
// service started on it. After every test the service's log must not hold the game's secret key.
class BackendTest : public ::testing::TestWithParam<std::string> {
 public:
  static std::string ParamName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (another) service process on this test's database.
  ServerProcess& StartServer(const std::vector<std::string>& extraArgs = {});
  ServerProcess& Server() { return *servers_.front(); }
  TrackerClient Client() { return TrackerClient(Server().Port()); }
  // A direct connection to the database, to check what was stored.
  std::unique_ptr<Server::Database> Db();
  // The rows of a query on the database, each as its columns' texts ("NULL" for null) joined by "|".
  std::vector<std::string> Rows(const std::string& sql, const std::vector<Server::SqlValue>& params = {});
  const std::string& Url() const { return url_; }
  std::vector<std::unique_ptr<ServerProcess>>& servers() { return servers_; }

 private:
  std::string url_;
  std::string dir_;
  std::vector<std::unique_ptr<ServerProcess>> servers_;
};

}  // namespace ServerTests
