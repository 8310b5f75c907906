#include "server/BatchWriter.h"

#include <cstdio>

#include "server/DbError.h"

namespace Server {

struct BatchWriter::Job {
  Work work;
  bool finished = false;
  bool ok = false;
  bool failed = false;  // the work itself threw; its savepoint was undone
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
  constexpr int kAttempts = 4;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    bool retry = false;
    try {
      db.Begin();
      for (auto& job : batch) {
        job->failed = false;
        db.Execute("SAVEPOINT unit");
        try {
          job->work(db);
          db.Execute("RELEASE SAVEPOINT unit");
        } catch (const DbError& e) {
          if (e.Retryable()) throw;
          std::fprintf(stderr, "error: database: %s\n", e.what());
          db.Execute("ROLLBACK TO SAVEPOINT unit");
          db.Execute("RELEASE SAVEPOINT unit");
          job->failed = true;
        } catch (const std::exception& e) {
          std::fprintf(stderr, "error: request work: %s\n", e.what());
          db.Execute("ROLLBACK TO SAVEPOINT unit");
          db.Execute("RELEASE SAVEPOINT unit");
          job->failed = true;
        }
      }
      db.Execute("COMMIT");
      for (auto& job : batch) job->ok = !job->failed;
      return;
    } catch (const DbError& e) {
      std::fprintf(stderr, "error: database transaction (attempt %d): %s\n", attempt, e.what());
      retry = e.Retryable();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "error: database transaction: %s\n", e.what());
    }
    try {
      db.Execute("ROLLBACK");
    } catch (const DbError&) {
    }
    // SQLite has already waited its busy time-out; only a conflict between PostgreSQL transactions is
    // worth another round at once.
    if (!retry || dialect_ == Database::Dialect::Sqlite) break;
  }
  for (auto& job : batch) job->ok = false;
}

}  // namespace Server
