// The writer that groups concurrent work into shared transactions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "server/BatchWriter.h"
#include "server/DbError.h"

namespace ServerTests {
namespace {

class BatchWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("brakkor-batch-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(path_);
    std::string error;
    auto db = Server::Database::Open("sqlite:" + path_.string(), error);
    ASSERT_NE(db, nullptr) << error;
    db->Execute("CREATE TABLE t (v BIGINT NOT NULL)");
    std::vector<std::unique_ptr<Server::Database>> connections;
    // Ownership of the one connection moves into the writer, so the units below all go through the
    // same database session.
    connections.push_back(std::move(db));
    writer_ = std::make_unique<Server::BatchWriter>(std::move(connections), 256);
  }
  void TearDown() override {
    // The writer owns the open connection, so it goes before the files do; -wal and -shm are
    // SQLite's side files and may be absent.
    writer_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
  }
  int64_t Count() {
    int64_t count = -1;
    // Capturing count by reference relies on Run returning only after the unit has finished; -1
    // remains if the unit did not run.
    writer_->Run(
        [&](Server::Database& db) { count = std::stoll(*db.Query("SELECT COUNT(*) FROM t", {})[0][0]); });
    return count;
  }

  std::filesystem::path path_;
  std::unique_ptr<Server::BatchWriter> writer_;
};

TEST_F(BatchWriterTest, AFailingUnitIsUndoneAloneWhileItsBatchCommits) {
  // The first unit holds the writer so the others queue up and share the next transaction.
  std::atomic<bool> holding{true};
  std::thread holder([&] {
    writer_->Run([&](Server::Database&) {
      while (holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  });
  std::vector<std::thread> threads;
  // The elements are int rather than bool, because a vector of bool packs them into shared bytes
  // and the threads write to neighbouring ones at the same time.
  std::vector<int> results(16, -1);
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([&, i] {
      results[i] = writer_->Run([i](Server::Database& db) {
        db.Query("INSERT INTO t (v) VALUES ($1)", {int64_t{i}});
        if (i == 7) throw Server::DbError("this unit fails after writing");
        if (i == 9) throw std::runtime_error("so does this one");
      });
    });
  }
  // Gives the sixteen threads time to queue behind the holder; the expected results are the same
  // if some come late.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  holding = false;
  holder.join();
  for (auto& t : threads) t.join();
  // Units 7 and 9 report false although their INSERT had already run, one through a DbError and
  // one through another exception; the fourteen others report true.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(results[i], i != 7 && i != 9) << i;
  EXPECT_EQ(Count(), 14);
  int64_t failedRows = -1;
  writer_->Run([&](Server::Database& db) {
    failedRows = std::stoll(*db.Query("SELECT COUNT(*) FROM t WHERE v IN (7, 9)", {})[0][0]);
  });
  EXPECT_EQ(failedRows, 0);
}

TEST_F(BatchWriterTest, StopCommitsWhatIsQueuedAndRefusesLaterWork) {
  std::vector<std::thread> threads;
  std::atomic<int> committed{0};
  for (int i = 0; i < 32; ++i) {
    threads.emplace_back([&, i] {
      if (writer_->Run(
              [i](Server::Database& db) { db.Query("INSERT INTO t (v) VALUES ($1)", {int64_t{i}}); })) {
        ++committed;
      }
    });
  }
  for (auto& t : threads) t.join();
  writer_->Stop();
  EXPECT_EQ(committed, 32);
  EXPECT_FALSE(writer_->Run([](Server::Database&) {}));
  // Closing the writer first means the count is read by a fresh connection, from what was really
  // stored.
  writer_.reset();
  std::string error;
  auto db = Server::Database::Open("sqlite:" + path_.string(), error);
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM t", {})[0][0], "32");
}

}  // namespace
}  // namespace ServerTests
