#pragma once

#include <functional>
#include <limits>
#include <utility>

#include "engine/math/Random.h"

namespace CpiTemplate::ZelkoFakeLeaderboard {

// Where the table's draws come from: an integer in [minInclusive, maxExclusive). Empty means the engine's
// shared generator; tests hand in their own so that a climb is known in advance.
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

// A draw from `range`, or from the shared generator when it is empty.
inline int DrawRange(const RandomRange& range, int minInclusive, int maxExclusive) {
  return range ? range(minInclusive, maxExclusive) : Engine::Random::Range(minInclusive, maxExclusive);
}

// Both ends included; a reversed pair is read the right way round, and the top of int's range is reachable
// without overflowing the exclusive bound.
inline int DrawInclusive(const RandomRange& range, int min, int max) {
  if (max < min) std::swap(min, max);
  if (max == std::numeric_limits<int>::max()) return DrawRange(range, min, max);
  return DrawRange(range, min, max + 1);
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard
