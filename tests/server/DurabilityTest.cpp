// What was acknowledged is stored: after kill -9 under load, after a graceful stop, and with several
// service processes on one PostgreSQL database.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tests/server/BackendTest.h"

namespace ServerTests {
namespace {

// Clients that register new devices and report a progress step for each, remembering what was acknowledged.
class Load {
 public:
  explicit Load(int port) : port_(port) {}

  // Each worker puts its own index in its device names, such as load-3-17, so two workers never
  // register the same device. The lambdas capture this, so Finish() has to join them before the
  // object goes away.
  void Start(int threads) {
    for (int t = 0; t < threads; ++t) {
      threads_.emplace_back([this, t] {
        TrackerClient client(port_);
        for (int n = 0; !stop_; ++n) {
          const std::string device = "load-" + std::to_string(t) + "-" + std::to_string(n);
          const auto init = client.Tracker("/initialize", TrackerClient::InitializeFields(device));
          // n moves on after a failure too, so a device whose answer was lost is not asked for
          // again; it may be stored without being remembered here.
          if (init.status != 200 || init.Code() != 0) continue;
          const int64_t id = init.json["playerId"].get<int64_t>();
          {
            std::lock_guard lock(mutex_);
            players_[device] = id;
          }
          const std::string step = "S" + std::to_string(n);
          const auto progress = client.Tracker(
              "/updatePlayerProgress",
              TrackerClient::With({{"playerId", std::to_string(id)},
                                   {"progress", R"([{"stepName":")" + step +
                                                    R"(","stepCount":1,"stepDuration":1,"status":1}])"}}));
          if (progress.status == 200 && progress.Code() == 0) {
            std::lock_guard lock(mutex_);
            steps_.emplace_back(id, step);
          }
        }
      });
    }
  }
  // Waits until `count` devices were acknowledged (or ten seconds passed), so a slow machine still kills a
  // service that has acknowledged writes.
  void WaitFor(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        // Steps trail their devices, since each is reported after its registration: a count of 50
        // also waits for 25 steps, so both kinds of write get checked.
        if (players_.size() >= count && steps_.size() >= count / 2) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void Finish() {
    stop_ = true;
    // After the joins no worker writes players_ or steps_, so the test may read them without the
    // mutex.
    for (auto& t : threads_) t.join();
    threads_.clear();
  }
  std::map<std::string, int64_t> players_;
  std::vector<std::pair<int64_t, std::string>> steps_;

 private:
  int port_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

class DurabilityTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // asked for here before a server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(Client().CreateGame(), 201);
  }

  // One-way check: extra rows pass, because a write may commit while its answer is lost. Call it
  // after Finish().
  void ExpectStored(const Load& load) {
    ASSERT_FALSE(load.players_.empty());
    std::map<std::string, int64_t> stored;
    for (const auto& row : Rows("SELECT device_id, id FROM players")) {
      const size_t bar = row.find('|');
      stored[row.substr(0, bar)] = std::stoll(row.substr(bar + 1));
    }
    // For a lost device operator[] inserts 0, which then differs from the acknowledged id.
    for (const auto& [device, id] : load.players_) EXPECT_EQ(stored[device], id) << device;
    std::set<std::string> steps;
    for (const auto& row : Rows("SELECT player_id, step_name FROM progress_steps")) steps.insert(row);
    for (const auto& [id, step] : load.steps_)
      EXPECT_EQ(steps.count(std::to_string(id) + "|" + step), 1u) << step;
  }
};

TEST_P(DurabilityTest, Kill9UnderLoadLosesNoAcknowledgedWrite) {
  Load load(Server().Port());
  load.Start(8);
  load.WaitFor(50);
  // The kill comes before Finish() so that requests can be in flight when the process dies.
  Server().Kill();
  load.Finish();
  StartServer();
  ExpectStored(load);
  // The restarted service answers the same ids.
  const auto& [device, id] = *load.players_.begin();
  EXPECT_EQ(TrackerClient(servers().back()->Port()).Initialize(device), id);
}

TEST_P(DurabilityTest, AGracefulStopFinishesRequestsAndCommitsTheirWrites) {
  Load load(Server().Port());
  load.Start(8);
  load.WaitFor(50);
  EXPECT_EQ(Server().Stop(), 0);
  load.Finish();
  // No process is started again here, so the rows must already be in the database once the old one
  // has stopped.
  ExpectStored(load);
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::Values("sqlite", "postgresql"),
                         BackendTest::ParamName);

using ScaleOutTest = DurabilityTest;

TEST_P(ScaleOutTest, TwoProcessesCreatingOneDeviceAtOnceAgreeOnItsPlayer) {
  auto& second = StartServer();
  const int ports[2] = {Server().Port(), second.Port()};
  constexpr int kDevices = 40;
  std::mutex mutex;
  std::map<int, std::set<int64_t>> ids;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Even workers use the first process and odd ones the second, so each device is requested
      // four times from either.
      TrackerClient client(ports[t % 2]);
      for (int d = 0; d < kDevices; ++d) {
        const int64_t id = client.Initialize("shared-" + std::to_string(d));
        std::lock_guard lock(mutex);
        ids[d].insert(id);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& [device, seen] : ids) {
    EXPECT_EQ(seen.size(), 1u) << "device " << device;
    // Zero is no player id, and a set holding just 0 would pass the size check above.
    EXPECT_EQ(seen.count(0), 0u) << "device " << device;
  }
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM players"), std::vector<std::string>{std::to_string(kDevices)});
}

INSTANTIATE_TEST_SUITE_P(Backends, ScaleOutTest, ::testing::Values("postgresql"), BackendTest::ParamName);

}  // namespace
}  // namespace ServerTests
