#pragma once

#include <cstdint>
#include <string>

#include "game/stats/DateTime.h"
#include "game/stats/RangeStat.h"

namespace MorStats {

// A date-time stat, bounded by the smallest and largest representable dates.
class DateStat : public RangeStat<DateTime> {
 public:
  DateStat() : RangeStat(DateTime::MinValue(), DateTime::MaxValue()) {}
  explicit DateStat(std::int64_t currentTicks)
      : RangeStat(DateTime::MinValue(), DateTime::MaxValue(), DateTime(currentTicks)) {}

  // Invariant general format.
  std::string ValueText() const override { return Current().ToString(); }
};

}  // namespace MorStats
