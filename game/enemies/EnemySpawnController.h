#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/spline/SplineComputer.h"
#include "engine/tween/Tween.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsData.h"
#include "game/levels/WavePattern.h"

namespace CpiTemplate::Game::Scripts::Levels {
class LevelBehaviour;
}

namespace CpiTemplate::Game::Scripts::Enemies {

class EnemyBehaviour;

// Runs the enemies of one level. At start it shows the "Tap To Start" hint; at the first touch it
// starts the waves: each wave's enemies at their spawn points shifted by a common offset, then the
// wave's delay. It keeps the living enemies and wins the level (CompleteLevel(true, 1)) when the last
// of them dies, or when the waves are over and none was left alive. The spawn path is the first
// SplineComputer among its children; spawn point k lies at k / 32 of its length (clamped to its ends).
class EnemySpawnController : public Engine::Behaviour {
 public:
  static constexpr int MaxSpawnPoint = 32;
  static constexpr float SpawnHeight = -5.0f;
  static constexpr float CompleteDelay = 1.0f;
  // Seconds after a release that landed no punch before "Drag To Aim" shows again.
  static constexpr float AimHintAgainAfter = 1.5f;

  // Scene data: the levels (the current one is taken at start) and the enemy template's resource path.
  void SetLevelsData(std::shared_ptr<const Models::LevelsData> levelsData) {
    _levelsData = std::move(levelsData);
  }
  const std::string& Enemy() const { return _enemy; }
  void SetEnemy(std::string templatePath) { _enemy = std::move(templatePath); }

  // ---- State, for the game's other parts, the headless runner and tests.
  const Models::LevelData* CurrentLevelData() const { return _currentLevelData; }
  Engine::SplineComputer* SpawnPath() const { return _spawnPath.Get(); }
  // The living enemies of this level, in spawn order.
  std::vector<EnemyBehaviour*> Enemies() const;
  // The wave routine is running.
  bool IsSpawning() const { return _bCoSpawn; }
  // The first touch has started the waves.
  bool WavesStarted() const { return _wavesStarted; }
  // The waves have all been played (the routine reached its end).
  bool WavesFinished() const { return _wavesFinished; }
  int SpawnedCount() const { return _spawnedCount; }
  // Some punch of this level has hit an enemy; until then the aiming hint comes back.
  bool PunchLanded() const;
  // The 32 point indices shuffled at start, and the cursor over them.
  const std::vector<int>& Poses() const { return _poses; }
  int Index() const { return _index; }
  // Spawn point k on the path (fraction k * 0.03125, clamped), at the path's height.
  Engine::Vector3 SpawnPoint(long long k) const;
  static float SpawnFraction(long long k) { return static_cast<float>(k) * 0.03125f; }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void OnFirstTouch();
  void OnRelease();
  void RemindToAim();
  Engine::Routine SpawnRoutine();
  EnemyBehaviour* SpawnEnemy(long long k);
  void OnEnemyDied(EnemyBehaviour* enemy);
  void OnLevelCompleted(bool isSuccess);
  void OnWavesFinished();
  void CompleteLevel();
  void PruneDeadEnemies();
  Levels::LevelBehaviour* CurrentLevel() const;

  std::shared_ptr<const Models::LevelsData> _levelsData;
  const Models::LevelData* _currentLevelData = nullptr;
  Engine::Ref<Engine::SplineComputer> _spawnPath;
  std::string _enemy;
  std::vector<Models::WavePattern> _waves;
  std::vector<Engine::Ref<EnemyBehaviour>> _enemies;
  bool _bCoSpawn = false;
  Engine::RoutineHandle _coSpawn;
  std::vector<int> _poses;
  int _index = 0;

  bool _wavesStarted = false;
  bool _wavesFinished = false;
  bool _levelEnded = false;
  bool _completionRequested = false;
  int _spawnedCount = 0;
  Engine::Connection _died;
  Engine::Connection _completed;
  Engine::Connection _pointerDown;
  Engine::Connection _pointerUp;
  Engine::Tween _aimHintAgain;
  mutable bool _punchLanded = false;
};

}  // namespace CpiTemplate::Game::Scripts::Enemies
