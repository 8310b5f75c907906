#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "server/ServerOptions.h"

namespace httplib {
class Server;
}

namespace Server {

// The running service: database, writer, HTTP(S) listener and routes.
class Service {
 public:
  explicit Service(ServerOptions options);
  ~Service();

  // Opens the database, applies migrations, listens and serves until Stop. Returns the process exit code:
  // 0 after a graceful stop, 2 when it could not start (the reason is printed).
  int Run();
  // Stops accepting, lets the requests in flight finish; Run then commits pending writes and returns.
  // Safe to call from another thread, also before Run listens.
  void Stop();

 private:
  ServerOptions options_;
  std::mutex mutex_;
  httplib::Server* http_ = nullptr;
  std::atomic<bool> stopRequested_{false};
};

}  // namespace Server
