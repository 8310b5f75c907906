/*
 * Fits RangeStat to int, leaving the bounds to the base and adding only the log text.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/stats/RangeStat.h"

namespace MorStats {

// A bounded int stat.
class IntStat : public RangeStat<int> {
 public:
  IntStat(int min, int max) : RangeStat(min, max) {}
  IntStat(int min, int max, int current) : RangeStat(min, max, current) {}

  std::string ValueText() const override;
};

}  // namespace MorStats
