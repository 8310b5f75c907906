#pragma once

#include "game/ui/numbers/ScientificFloat.h"

namespace CpiTemplate::Game::Scripts {

// Tuning constants of the economy.
class GameConfig {
 public:
  GameConfig() = delete;

  // Every upgrade cost is multiplied by this (17), built on first use.
  static const Quenzo::FloatingPoint::ScientificFloat& UpgradeCostBaseFactor();
};

}  // namespace CpiTemplate::Game::Scripts
