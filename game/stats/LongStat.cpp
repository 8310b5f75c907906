/*
 * Gives the 64-bit value as plain decimal digits, without grouping.
 */
#include "game/stats/LongStat.h"

namespace MorStats {

std::string LongStat::ValueText() const {
  return std::to_string(Current());
}

}  // namespace MorStats
