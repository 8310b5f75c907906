/*
 * Reads the time from a replaceable source kept in a function-local static, with the system clock
 * standing in while it is empty.
 */
#include "navigation/UtcClock.h"

#include <utility>

namespace ZelkoNavigation {

UtcClock::Source& UtcClock::CurrentSource() {
  static Source source;
  return source;
}

UtcClock::TimePoint UtcClock::Now() {
  const Source& source = CurrentSource();
  return source ? source() : std::chrono::system_clock::now();
}

void UtcClock::SetSource(Source source) {
  CurrentSource() = std::move(source);
}

}  // namespace ZelkoNavigation
