/*
 * Fits RangeStat to float: bounds and value go to the base, and only the log text is added.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/stats/RangeStat.h"

namespace MorStats {

// A bounded float stat.
class FloatStat : public RangeStat<float> {
 public:
  FloatStat(float min, float max) : RangeStat(min, max) {}
  FloatStat(float min, float max, float current) : RangeStat(min, max, current) {}

  std::string ValueText() const override;
};

}  // namespace MorStats
