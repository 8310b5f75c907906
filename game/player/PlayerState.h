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

// The state's name as written in the code ("ChargingUp"); "Unknown" for a value outside the enum.
constexpr const char* ToString(PlayerState state) {
  switch (state) {
    case PlayerState::Idle:
      return "Idle";
    case PlayerState::ChargingUp:
      return "ChargingUp";
    case PlayerState::SelectingCurve:
      return "SelectingCurve";
    case PlayerState::ThrowingPunch:
      return "ThrowingPunch";
    case PlayerState::Dead:
      return "Dead";
  }
  return "Unknown";
}

}  // namespace CpiTemplate::Game::Scripts::Models
