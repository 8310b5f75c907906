/*
 * Gives the current wall-clock time as whole milliseconds since the Unix epoch.
 */
#pragma once

#include <chrono>
#include <cstdint>

namespace Server {

class Clock {
 public:
  static int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace Server
