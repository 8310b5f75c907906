#pragma once

#include <chrono>
#include <functional>

namespace ZelkoNavigation {

// The UTC wall clock the navigation reads (the quit double-press, async popup time-outs). The
// source can be replaced, so a host or a test can drive it alongside the engine's clock.
class UtcClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Source = std::function<TimePoint()>;

  static TimePoint Now();
  // An empty source restores the system clock.
  static void SetSource(Source source);

 private:
  static Source& CurrentSource();
};

}  // namespace ZelkoNavigation
