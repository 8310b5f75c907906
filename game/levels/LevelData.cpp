/*
 * Computes an enemy's income from its difficulty and the profile's income level, clamped to int's
 * limits.
 */
#include "game/levels/LevelData.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/profile/PlayerData.h"

namespace CpiTemplate::Game::Scripts::Models {

int LevelData::GetEnemyIncome(int difficulty) {
  const float incomeLevel = static_cast<float>(PlayerData::CurrentIncomeLevel());
  const float factor = incomeLevel / 15.0f + 1.0f;
  // The 64-bit step keeps 5 * difficulty + 5 from overflowing for large arguments.
  const float product = factor * static_cast<float>(5 * static_cast<int64_t>(difficulty) + 5);
  // Out-of-range arguments saturate instead of converting out of int's range.
  if (!(std::fabs(product) < 2147483520.0f)) {
    return product > 0.0f ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  // Truncates: income level 1 and difficulty 0 give 1.067 * 5 = 5.33, so 5.
  return static_cast<int>(product);
}

}  // namespace CpiTemplate::Game::Scripts::Models
