/*
 * Stores a bool and reports through MarkChanged only when it differs.
 */
#include "game/stats/BoolStat.h"

namespace MorStats {

bool BoolStat::SetValue(std::any value) {
  bool v = std::any_cast<bool>(value);
  if (v == _current) return false;
  _current = v;
  return MarkChanged();
}

}  // namespace MorStats
