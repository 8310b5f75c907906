/*
 * Fits RangeStat to std::int64_t, for values beyond the range of int; the base keeps the bounds
 * and this adds the log text.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/stats/RangeStat.h"

namespace MorStats {

// A bounded std::int64_t stat.
class LongStat : public RangeStat<std::int64_t> {
 public:
  LongStat(std::int64_t min, std::int64_t max) : RangeStat(min, max) {}
  LongStat(std::int64_t min, std::int64_t max, std::int64_t current) : RangeStat(min, max, current) {}

  std::string ValueText() const override;
};

}  // namespace MorStats
