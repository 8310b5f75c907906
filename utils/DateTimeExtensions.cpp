/*
 * Converts Unix timestamps with out-of-range input clamped; the argument's type picks the unit,
 * seconds for int32_t and milliseconds for int64_t.
 */
#include "utils/DateTimeExtensions.h"

namespace ZelkoUtils {

DateTimeExtensions::DateTime DateTimeExtensions::FromUnixTimestamp(int32_t timestamp) {
  if (timestamp <= 0) return MinValue();
  // No upper check is needed: the largest input, 2147483647 seconds, falls in 2038.
  return DateTime(std::chrono::seconds(timestamp));
}

DateTimeExtensions::DateTime DateTimeExtensions::FromUnixTimestamp(int64_t timestamp) {
  if (timestamp <= 0) return MinValue();
  if (timestamp > MaxValue().time_since_epoch().count()) return MaxValue();
  return DateTime(std::chrono::milliseconds(timestamp));
}

}  // namespace ZelkoUtils
