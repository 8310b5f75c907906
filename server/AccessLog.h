#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace Server {

// One line per request on stderr: time, address, method, path, status, milliseconds and player id.
// Bodies, query strings and headers are never written, so secret keys, receipts and tokens stay out.
class AccessLog {
 public:
  explicit AccessLog(bool enabled) : enabled_(enabled) {}

  void Write(const std::string& address, const std::string& method, const std::string& path, int status,
             double milliseconds, int64_t playerId);

 private:
  bool enabled_;
  std::mutex mutex_;
};

}  // namespace Server
