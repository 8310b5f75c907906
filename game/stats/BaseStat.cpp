/*
 * Keeps the dirty flag and the type check that stats share; a changed value passes through
 * MarkChanged to SetIsDirty, which raises Changed.
 */
#include "game/stats/BaseStat.h"

#include "game/stats/InvalidCastException.h"

namespace MorStats {

void BaseStat::SetIsDirty(bool value) {
  _isDirty = value;
  if (value && Changed.HasSubscribers()) Changed.Raise();
}

void BaseStat::ValidateType(const StatType& type) const {
  StatType own = GetStatType();
  if (!(type == own)) throw InvalidCastException("Stat holds " + own.Name() + ", not " + type.Name());
}

bool BaseStat::MarkChanged() {
  SetIsDirty(true);
  return true;
}

}  // namespace MorStats
