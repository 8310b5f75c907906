#pragma once

namespace CpiTemplate::Game::Scripts::Models {

// Binds the economy views (upgrade buttons, money displays) to the player profile and the game's
// events, and bounds the profile's upgrade levels by the authored upgrades' maximum levels. Runs before
// any of those views wakes up; binding again replaces the previous binding.
class EconomyProfileBinding {
 public:
  EconomyProfileBinding() = delete;

  static void Bind();
};

}  // namespace CpiTemplate::Game::Scripts::Models
