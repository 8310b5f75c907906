#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Server {

// A token bucket per client address: `rate` requests a second on average, bursts up to `burst`.
// A rate of 0 turns the limit off.
class RateLimiter {
 public:
  RateLimiter(double rate, double burst) : rate_(rate), burst_(burst < 1 ? 1 : burst) {}

  bool Allow(const std::string& address);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  void Sweep(std::chrono::steady_clock::time_point now);

  double rate_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::chrono::steady_clock::time_point lastSweep_{};
};

}  // namespace Server
