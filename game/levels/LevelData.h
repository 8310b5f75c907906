#pragma once

#include <utility>
#include <vector>

#include "game/levels/Difficulty.h"
#include "game/levels/PlatformType.h"
#include "game/levels/WavePattern.h"

namespace CpiTemplate::Game::Scripts::Models {

// The rules of one level: its enemies' difficulty, the platform shape, the player's health and the
// waves with the options that randomise them (the spawner applies them). Read-only while playing;
// the setters are for authoring (the loader, tests).
class LevelData {
 public:
  Models::Difficulty Difficulty() const { return _difficulty; }
  void SetDifficulty(Models::Difficulty difficulty) { _difficulty = difficulty; }
  Models::PlatformType PlatformType() const { return _platformType; }
  void SetPlatformType(Models::PlatformType platformType) { _platformType = platformType; }

  // At least 1: a level must not start with a player who is already dead.
  int PlayerHealth() const { return _playerHealth < 1 ? 1 : _playerHealth; }
  void SetPlayerHealth(int health) { _playerHealth = health; }

  // In play order.
  const std::vector<WavePattern>& Waves() const { return _waves; }
  void SetWaves(std::vector<WavePattern> waves) { _waves = std::move(waves); }

  // Play RandomWaveAmount() waves drawn at random from Waves() instead of Waves() in order.
  bool RandomizeTheGivenWaves() const { return _randomizeTheGivenWaves; }
  void SetRandomizeTheGivenWaves(bool on) { _randomizeTheGivenWaves = on; }
  int RandomWaveAmount() const { return _randomWaveAmount; }
  void SetRandomWaveAmount(int amount) { _randomWaveAmount = amount; }

  // Draw a new spawn offset every RandomizeInitialWaveAmount() waves.
  bool RandomizeInitialIndexPerWave() const { return _randomizeInitialIndexPerWave; }
  void SetRandomizeInitialIndexPerWave(bool on) { _randomizeInitialIndexPerWave = on; }
  // At least 1: the period is a divisor.
  int RandomizeInitialWaveAmount() const {
    return _randomizeInitialWaveAmount < 1 ? 1 : _randomizeInitialWaveAmount;
  }
  void SetRandomizeInitialWaveAmount(int waves) { _randomizeInitialWaveAmount = waves; }

  // Start with the offset SpawnIndex() instead of a random one.
  bool ConstantInitialSpawnIndex() const { return _constantInitialSpawnIndex; }
  void SetConstantInitialSpawnIndex(bool on) { _constantInitialSpawnIndex = on; }
  int SpawnIndex() const { return _spawnIndex; }
  void SetSpawnIndex(int index) { _spawnIndex = index; }

  // trunc((CurrentIncomeLevel / 15 + 1) * (5 * difficulty + 5)) in single precision, with the income
  // level from the player's profile.
  static int GetEnemyIncome(int difficulty);
  static int GetEnemyIncome(Models::Difficulty difficulty) {
    return GetEnemyIncome(static_cast<int>(difficulty));
  }

 private:
  Models::Difficulty _difficulty = Models::Difficulty::My90YearOldGrandmaCanPlayIt;
  Models::PlatformType _platformType = Models::PlatformType::Circle;
  int _playerHealth = 1;
  std::vector<WavePattern> _waves;
  bool _randomizeTheGivenWaves = false;
  int _randomWaveAmount = 0;
  bool _randomizeInitialIndexPerWave = false;
  int _randomizeInitialWaveAmount = 1;
  bool _constantInitialSpawnIndex = false;
  int _spawnIndex = 1;
};

}  // namespace CpiTemplate::Game::Scripts::Models
