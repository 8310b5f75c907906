#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "game/stats/BaseStat.h"
#include "game/stats/FloatStat.h"
#include "game/stats/IntStat.h"
#include "game/stats/InvalidCastException.h"
#include "game/stats/LongStat.h"

namespace MorStats {

// The bounds of a stat read as T: T int needs an IntStat, float a FloatStat, std::int64_t a LongStat.
// Throws InvalidCastException for another T or a stat of another class.
template <class T>
const RangeStat<T>& BoundedStatAs(const BaseStat& stat) {
  using Stat = std::conditional_t<
      std::is_same_v<T, int>, IntStat,
      std::conditional_t<std::is_same_v<T, float>, FloatStat,
                         std::conditional_t<std::is_same_v<T, std::int64_t>, LongStat, void>>>;
  if constexpr (std::is_void_v<Stat>) {
    throw InvalidCastException("Stat bounds exist for int, float and long only, not " +
                               StatType::Of<T>().Name());
  } else {
    const auto* bounded = dynamic_cast<const Stat*>(&stat);
    if (!bounded)
      throw InvalidCastException("Stat holds " + stat.GetStatType().Name() + ", not " +
                                 StatType::Of<T>().Name());
    return *bounded;
  }
}

template <class T>
T StatMin(const BaseStat& stat) {
  return BoundedStatAs<T>(stat).Min();
}

template <class T>
T StatMax(const BaseStat& stat) {
  return BoundedStatAs<T>(stat).Max();
}

}  // namespace MorStats
