#pragma once

namespace CpiTemplate::Game::Scripts::Models {

// The player's one action: Idle -> ChargingUp -> SelectingCurve -> ThrowingPunch -> Idle; Dead is final.
enum class PlayerState : int {
  Idle = 0,
  ChargingUp = 1,
  SelectingCurve = 2,
  ThrowingPunch = 3,
  Dead = 4,
};

}  // namespace CpiTemplate::Game::Scripts::Models
