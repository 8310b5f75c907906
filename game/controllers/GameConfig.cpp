/*
 * Keeps the upgrade cost factor in a function-local static, so callers share one object.
 */
#include "game/controllers/GameConfig.h"

namespace CpiTemplate::Game::Scripts {

const Quenzo::FloatingPoint::ScientificFloat& GameConfig::UpgradeCostBaseFactor() {
  static const Quenzo::FloatingPoint::ScientificFloat factor(17);
  return factor;
}

}  // namespace CpiTemplate::Game::Scripts
