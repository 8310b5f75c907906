/*
 * Gives the value as plain decimal digits, without grouping.
 */
#include "game/stats/IntStat.h"

namespace MorStats {

std::string IntStat::ValueText() const {
  return std::to_string(Current());
}

}  // namespace MorStats
