#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Database.h"

namespace Server {

// Owns the database connections and runs every unit of work on one thread per connection. Work that arrives
// while a transaction commits waits and then goes into the next transaction together, so many concurrent
// requests share one commit (one disk flush). A unit's result is handed back only after its transaction is
// durable. SQLite gets one connection (it has one writer anyway); PostgreSQL several, whose transactions
// overlap.
// A unit that fails is undone alone (the others run again without it); a conflict between processes
// (deadlock, serialization failure) runs the whole transaction again.
class BatchWriter {
 public:
  // The work: reads and writes through the connection and leaves its answer in captured state.
  // Throwing DbError undoes its writes.
  using Work = std::function<void(Database&)>;
  // Called once: committed true when the work's writes are durable.
  using Done = std::function<void(bool committed)>;

  // `connections` must not be empty and must all be of one dialect.
  BatchWriter(std::vector<std::unique_ptr<Database>> connections, size_t maxBatch);
  ~BatchWriter();

  // Runs `work` in the next transaction and blocks until it is committed or failed. Returns false when
  // the work threw, its transaction failed, or the writer is stopping.
  bool Run(Work work);
  // Commits what is queued and stops the thread. Later calls of Run fail.
  void Stop();

  Database::Dialect GetDialect() const { return dialect_; }

 private:
  struct Job;
  void Loop(Database& db);
  void RunBatch(Database& db, std::deque<std::shared_ptr<Job>>& batch);

  std::vector<std::unique_ptr<Database>> connections_;
  Database::Dialect dialect_;
  size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace Server
