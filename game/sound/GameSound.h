#pragma once

#include <string_view>

namespace CpiTemplate::Game::Scripts::Sound {

// The game's sounds, by the moment that plays them, and the vibration of a landed hit. Each play goes
// through the engine's Audio (and Haptics) facade, so game code never sees a platform.
class GameSound {
 public:
  static constexpr std::string_view Punch = "punch";      // the punch is released
  static constexpr std::string_view Hit = "hit";          // the fist lands on an enemy
  static constexpr std::string_view Fall = "fall";        // an enemy goes over the edge
  static constexpr std::string_view Coin = "coin";        // coins are earned
  static constexpr std::string_view Upgrade = "upgrade";  // an upgrade is bought
  static constexpr std::string_view Win = "win";          // the level is won
  static constexpr std::string_view Lose = "lose";        // the level is lost
  static constexpr int HitVibrationMilliseconds = 35;

  // Plays the named sound at its own gain in the mix (see GameSounds).
  static void Play(std::string_view name);
  // A short pulse for a hit. Vibration has its own switch in the profile: muting the sound keeps it,
  // as a phone's silent mode does, so a player in a quiet room still feels the hits.
  static void VibrateHit();
};

}  // namespace CpiTemplate::Game::Scripts::Sound
