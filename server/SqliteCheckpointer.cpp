/*
 * A background thread checkpoints the SQLite log over its own connection about every 250 ms, until
 * the destructor sets stopping_, wakes it and joins it.
 */
#include "server/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace Server {

SqliteCheckpointer::SqliteCheckpointer(std::string path) : path_(std::move(path)) {
  thread_ = std::thread([this] { Loop(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SqliteCheckpointer::Loop() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "warning: no background checkpoints: %s\n",
                 db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, 1000);
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; });
    // Unlocked during the copy so that the destructor can set stopping_ without waiting for the
    // disk. The lock is taken again before the loop reads the flag.
    lock.unlock();
    // PASSIVE copies what it can without waiting for the writer or blocking it.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
  sqlite3_close(db);
}

}  // namespace Server
