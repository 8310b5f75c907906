#pragma once

#include <chrono>
#include <cstdint>

namespace ZelkoUtils {

// Unix timestamps to UTC date-times (millisecond precision, from 0001-01-01 to 9999-12-31).
class DateTimeExtensions {
 public:
  using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

  static constexpr DateTime MinValue() { return DateTime(std::chrono::milliseconds(-62135596800000LL)); }
  static constexpr DateTime MaxValue() { return DateTime(std::chrono::milliseconds(253402300799999LL)); }

  // Seconds since 1970-01-01 UTC; 0 or less gives MinValue.
  static DateTime FromUnixTimestamp(int32_t timestamp);
  // Milliseconds since 1970-01-01 UTC; 0 or less gives MinValue, beyond the range MaxValue.
  static DateTime FromUnixTimestamp(int64_t timestamp);
};

}  // namespace ZelkoUtils
