#pragma once

#include <cstdint>
#include <string>

namespace MorStats {

// A point in time as 100 ns ticks since 0001-01-01 00:00:00, the form in which date stats are kept.
class DateTime {
 public:
  static constexpr std::int64_t MinTicks = 0;
  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t MaxTicks = 3155378975999999999LL;
  static constexpr std::int64_t TicksPerSecond = 10000000LL;

  static constexpr DateTime MinValue() { return DateTime(MinTicks); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

  constexpr DateTime() = default;
  // Ticks outside [MinTicks, MaxTicks] are clamped into it.
  explicit constexpr DateTime(std::int64_t ticks)
      : _ticks(ticks < MinTicks ? MinTicks : (ticks > MaxTicks ? MaxTicks : ticks)) {}
  static DateTime FromDateAndTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  constexpr std::int64_t Ticks() const { return _ticks; }

  // The invariant culture's general format: "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const;

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  std::int64_t _ticks = 0;
};

}  // namespace MorStats
