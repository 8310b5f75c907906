#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/Database.h"

namespace Server {

// Owns the database connection and runs every unit of work on one thread. Work that arrives while a
// transaction commits waits and then goes into the next transaction together, so many concurrent requests
// share one commit (one disk flush). A unit's result is handed back only after its transaction is durable.
// Each unit runs inside a savepoint: a unit that fails is undone alone; a conflict between processes
// (deadlock, serialization failure) runs the whole transaction again.
class BatchWriter {
 public:
  // The work: reads and writes through the connection and leaves its answer in captured state.
  // Throwing DbError undoes its writes.
  using Work = std::function<void(Database&)>;
  // Called once: committed true when the work's writes are durable.
  using Done = std::function<void(bool committed)>;

  BatchWriter(std::unique_ptr<Database> db, size_t maxBatch);
  ~BatchWriter();

  // Runs `work` in the next transaction and blocks until it is committed or failed. Returns false when
  // the work threw, its transaction failed, or the writer is stopping.
  bool Run(Work work);
  // Commits what is queued and stops the thread. Later calls of Run fail.
  void Stop();

  Database::Dialect GetDialect() const { return dialect_; }

 private:
  struct Job;
  void Loop();
  void RunBatch(std::deque<std::shared_ptr<Job>>& batch);

  std::unique_ptr<Database> db_;
  Database::Dialect dialect_;
  size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Server
