#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene3d/RenderSettings.h"
#include "engine/spline/SplineComputer.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsData.h"
#include "game/profile/PlayerData.h"
#include "game/stats/PlayerStats.h"
#include "utils/ZelLog.h"

namespace LevelsTest {

using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemySpawnController;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Models::Difficulty;
using CpiTemplate::Game::Scripts::Models::LevelData;
using CpiTemplate::Game::Scripts::Models::LevelsData;
using CpiTemplate::Game::Scripts::Models::PlatformType;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Models::WavePattern;

constexpr const char* kEnemyTemplate = "Test/Enemy";

// A fresh engine and profile per test, every log line captured, the random generator seeded.
class LevelsFixture : public ::testing::Test {
 protected:
  LevelsFixture() {
    MorStats::PlayerStats::Log().DebugLevel = ZelkoLog::DebugLevels::None;
    MorStats::PlayerStats::Initialize(PlayerData::Stats());
    Engine::Random::InitState(1234);
  }
  ~LevelsFixture() override {
    using ZelkoCoroutine::CoroutineController;
    if (CoroutineController::Coroutines().contains(MorStats::PlayerStats::SaveRoutineName))
      CoroutineController::StopCoroutine(MorStats::PlayerStats::SaveRoutineName);
  }

  // Frames last 1/8 s by default: sums of them are exact, so timings can be checked to the frame.
  static constexpr double kStep = 0.125;
  // One frame of `seconds` real (and, at time scale 1, game) time.
  void Frame(double seconds = kStep) { platform.Step(1, seconds); }
  // Frames of `step` until `seconds` more have passed.
  void Run(double seconds, double step = kStep) {
    const double end = platform.Now() + seconds - 1e-9;
    while (platform.Now() < end) platform.Step(1, step);
  }
  double Now() const { return platform.Now(); }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
};

// A bare enemy template: an EnemyBehaviour on an empty object (it climbs and walks by tweens only).
inline void RegisterEnemyTemplate(Engine::HeadlessPlatform& platform,
                                  const std::string& path = kEnemyTemplate) {
  platform.runtime().resources().RegisterTemplate(
      path, [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
        Engine::GameObject& enemy = scene.CreateGameObject("Enemy", parent);
        enemy.AddComponent<EnemyBehaviour>();
        return enemy;
      });
}

inline WavePattern Wave(std::vector<int> spawnIndexes, int delayAfterwards) {
  return WavePattern(std::move(spawnIndexes), delayAfterwards);
}

inline LevelData Level(std::vector<WavePattern> waves, Difficulty difficulty = Difficulty::Easy) {
  LevelData level;
  level.SetDifficulty(difficulty);
  level.SetPlayerHealth(3);
  level.SetWaves(std::move(waves));
  return level;
}

inline std::shared_ptr<const LevelsData> Only(LevelData level) {
  return std::make_shared<const LevelsData>(std::vector<LevelData>{std::move(level)});
}

// A level object with a spawner whose spawn path runs straight from (0, 0, 0) to (32, 0, 0), so that
// spawn point k lies at x = k (clamped to 0..32).
struct LevelScene {
  LevelBehaviour* level = nullptr;
  EnemySpawnController* spawner = nullptr;
  Engine::SplineComputer* path = nullptr;
};

inline LevelScene BuildLevel(Engine::Scene& scene, std::shared_ptr<const LevelsData> levels,
                             const std::string& enemy = kEnemyTemplate) {
  LevelScene built;
  Engine::Scene::ConstructionScope construction(scene);
  Engine::GameObject& root = scene.CreateGameObject("Level");
  built.level = &root.AddComponent<LevelBehaviour>();
  Engine::GameObject& spawnerObject = scene.CreateGameObject("EnemySpawner", &root.transform());
  built.spawner = &spawnerObject.AddComponent<EnemySpawnController>();
  built.spawner->SetLevelsData(std::move(levels));
  built.spawner->SetEnemy(enemy);
  Engine::GameObject& pathObject = scene.CreateGameObject("SpawnPath", &spawnerObject.transform());
  built.path = &pathObject.AddComponent<Engine::SplineComputer>();
  const std::vector<Engine::Vector3> points{{0.0f, 0.0f, 0.0f}, {32.0f, 0.0f, 0.0f}};
  built.path->SetPoints(points);
  return built;
}

// Records the level's static events with the real time at which they came.
class LevelEvents {
 public:
  explicit LevelEvents(const Engine::HeadlessPlatform& platform) : _platform(platform) {
    _connections.push_back(LevelBehaviour::Loaded.Subscribe([this] { Note("Loaded"); }));
    _connections.push_back(LevelBehaviour::Started.Subscribe([this] { Note("Started"); }));
    _connections.push_back(LevelBehaviour::Completed.Subscribe(
        [this](bool success) { Note(success ? "Completed(true)" : "Completed(false)"); }));
    _connections.push_back(LevelBehaviour::Disposing.Subscribe([this] { Note("Disposing"); }));
  }
  const std::vector<std::string>& Names() const { return _names; }
  const std::vector<double>& Times() const { return _times; }
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& s : _names) n += s == name ? 1 : 0;
    return n;
  }

 private:
  void Note(const std::string& name) {
    _names.push_back(name);
    _times.push_back(_platform.Now());
  }
  const Engine::HeadlessPlatform& _platform;
  std::vector<std::string> _names;
  std::vector<double> _times;
  std::vector<Engine::Connection> _connections;
};

// An enemy dies as the enemy code announces it: Died, then its object goes.
inline void Kill(EnemyBehaviour* enemy) {
  EnemyBehaviour::Died.Raise(enemy);
  Engine::Destroy(enemy->gameObject());
}

}  // namespace LevelsTest
