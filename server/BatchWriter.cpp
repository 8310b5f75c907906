#include "server/BatchWriter.h"

#include <cstdio>

#include "server/DbError.h"

namespace Server {

struct BatchWriter::Job {
  Work work;
  bool finished = false;
  bool ok = false;
  bool excluded = false;  // the work itself threw; the batch ran again without it
  std::mutex mutex;
  std::condition_variable done;
};

BatchWriter::BatchWriter(std::vector<std::unique_ptr<Database>> connections, size_t maxBatch)
    : connections_(std::move(connections)),
      dialect_(connections_.at(0)->GetDialect()),
      maxBatch_(maxBatch == 0 ? 1 : maxBatch) {
  for (auto& db : connections_) threads_.emplace_back([this, &db = *db] { Loop(db); });
}

BatchWriter::~BatchWriter() {
  Stop();
}

bool BatchWriter::Run(Work work) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(job);
  }
  wake_.notify_one();
  std::unique_lock lock(job->mutex);
  job->done.wait(lock, [&] { return job->finished; });
  return job->ok;
}

void BatchWriter::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void BatchWriter::Loop(Database& db) {
  for (;;) {
    std::deque<std::shared_ptr<Job>> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything queued has been committed
      while (!queue_.empty() && batch.size() < maxBatch_) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    RunBatch(db, batch);
    for (auto& job : batch) {
      {
        std::lock_guard lock(job->mutex);
        job->finished = true;
      }
      job->done.notify_one();
    }
  }
}

void BatchWriter::RunBatch(Database& db, std::deque<std::shared_ptr<Job>>& batch) {
  // A unit that fails is rare: the transaction is then undone and run again without it, which keeps the
  // common case free of savepoints (a round trip each on PostgreSQL). Every such round excludes one more
  // unit, so the loop ends.
  for (auto& job : batch) job->excluded = false;
  constexpr int kConflictAttempts = 4;
  int conflicts = 0;
  for (;;) {
    bool conflict = false;
    bool unitFailed = false;
    try {
      db.Begin();
      for (auto& job : batch) {
        if (job->excluded) continue;
        try {
          job->work(db);
        } catch (const DbError& e) {
          if (e.Retryable()) throw;
          std::fprintf(stderr, "error: database: %s\n", e.what());
          unitFailed = true;
        } catch (const std::exception& e) {
          std::fprintf(stderr, "error: request work: %s\n", e.what());
          unitFailed = true;
        }
        if (unitFailed) {
          job->excluded = true;
          break;
        }
      }
      if (!unitFailed) {
        db.Execute("COMMIT");
        for (auto& job : batch) job->ok = !job->excluded;
        return;
      }
    } catch (const DbError& e) {
      std::fprintf(stderr, "error: database transaction: %s\n", e.what());
      conflict = e.Retryable();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "error: database transaction: %s\n", e.what());
    }
    try {
      db.Execute("ROLLBACK");
    } catch (const DbError&) {
    }
    if (unitFailed) continue;
    // SQLite has already waited its busy time-out; only a conflict between PostgreSQL transactions is
    // worth another round at once.
    if (!conflict || dialect_ == Database::Dialect::Sqlite || ++conflicts >= kConflictAttempts) break;
  }
  for (auto& job : batch) job->ok = false;
}

}  // namespace Server
