#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ZelkoTQ {

// The UTC wall clock the backend client reads (user age, last activity, the server clock). The
// source can be replaced so tests can set the day.
class ZelTqClock {
 public:
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;
  using Source = std::function<TimePoint()>;

  static TimePoint UtcNow();
  // An empty source restores the system clock.
  static void SetSource(Source source);

  struct Civil {
    int year, month, day, hour, minute, second;
  };
  static Civil ToCivil(TimePoint time);
  // Midnight UTC of the day; nullopt for a day that does not exist (or a year outside 1..9999).
  static std::optional<TimePoint> FromCivil(int year, int month, int day);
  // "MM/dd/yyyy HH:mm:ss", the invariant general format.
  static std::string FormatGeneral(TimePoint time);

 private:
  static Source& CurrentSource();
};

}  // namespace ZelkoTQ
