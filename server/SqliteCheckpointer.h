#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Server {

// Copies SQLite's write-ahead log into the database file from a second connection, a few times a second,
// so the writer's commits never stop for a checkpoint of their own.
class SqliteCheckpointer {
 public:
  explicit SqliteCheckpointer(std::string path);
  ~SqliteCheckpointer();

 private:
  void Loop();

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Server
