#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Screen.h"
#include "game/controllers/InGameController.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemyBuilder.h"
#include "game/levels/Difficulty.h"
#include "game/levels/LevelData.h"
#include "game/profile/PlayerData.h"
#include "game/stats/PlayerStats.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace EnemyTest {

using CpiTemplate::Game::Scripts::Controllers::InGameController;
using CpiTemplate::Game::Scripts::Enemies::EnemyAnimationController;
using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemyBuilder;
using CpiTemplate::Game::Scripts::Models::Difficulty;
using CpiTemplate::Game::Scripts::Models::LevelData;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using Engine::testing::Near;

// A headless world with physics and a fresh profile, where enemies built by EnemyBuilder are spawned
// the way the spawner does it. Frames are one physics step (0.02 s) long, so real time, game time
// and physics steps move together. Every Died and Climbed is recorded with the real time it came at.
class EnemyWorld : public ::testing::Test {
 protected:
  static constexpr double Frame = 0.02;

  struct Record {
    EnemyBehaviour* enemy;
    double at;
  };

  EnemyWorld() {
    MorStats::PlayerStats::Initialize(PlayerData::Stats());
    Engine::Physics::Install(platform.context());
    Engine::Random::InitState(20240601);
    Engine::Scene& scene = platform.scene();
    scene.CreateGameObject("InGameController").AddComponent<InGameController>();
    spawnPath = &scene.CreateGameObject("SpawnPath").transform();
    connections.push_back(EnemyBehaviour::Died.Subscribe([this](EnemyBehaviour* e) {
      died.push_back({e, Now()});
    }));
    connections.push_back(EnemyBehaviour::Climbed.Subscribe([this](EnemyBehaviour* e) {
      climbed.push_back({e, Now()});
    }));
  }
  ~EnemyWorld() override {
    // Nothing here is expected to go wrong loudly.
    for (const std::string& line : log.Texts(Engine::LogType::Error))
      ADD_FAILURE() << "error logged: " << line;
    connections.clear();
    using ZelkoCoroutine::CoroutineController;
    if (CoroutineController::Coroutines().contains(MorStats::PlayerStats::SaveRoutineName))
      CoroutineController::StopCoroutine(MorStats::PlayerStats::SaveRoutineName);
    platform.Quit();
  }

  double Now() const { return platform.Now(); }
  void Step(int frames = 1) { platform.Step(frames, Frame); }
  // Frames until `seconds` more have passed.
  void Run(double seconds) { Step(static_cast<int>(seconds / Frame + 0.5)); }
  // Frames until the condition holds; false when it did not within maxSeconds.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    return platform.StepUntil(done, static_cast<int>(maxSeconds / Frame + 0.5), Frame);
  }

  static LevelData Level(Difficulty difficulty) {
    LevelData level;
    level.SetDifficulty(difficulty);
    return level;
  }

  // Like the spawner: a copy of the template at (x, -5, z) under the spawn path, then initialized.
  EnemyBehaviour& Spawn(float x, float z, Difficulty difficulty = Difficulty::Normal,
                        const EnemyBuilder::Settings& settings = {}) {
    Engine::GameObject& go = EnemyBuilder::Build(platform.scene(), spawnPath, settings);
    go.transform().SetPosition({x, -5.0f, z});
    EnemyBehaviour& enemy = *go.GetComponent<EnemyBehaviour>();
    enemy.InitializeAtRandomDifficulty(Level(difficulty));
    return enemy;
  }
  // Spawned and walking (climb done, stepped up to height 0).
  EnemyBehaviour& Walking(float x, float z, Difficulty difficulty = Difficulty::Normal) {
    EnemyBehaviour& enemy = Spawn(x, z, difficulty);
    Run(3.2);
    return enemy;
  }

  static std::string Trigger(const EnemyBehaviour& enemy) { return enemy.Animation()->CurrentState(); }
  int DiedCount(const EnemyBehaviour* enemy) const {
    int n = 0;
    for (const Record& r : died) n += r.enemy == enemy ? 1 : 0;
    return n;
  }

  // A trigger volume tagged "FallTrigger", axis-aligned.
  Engine::GameObject& FallTrigger(Engine::Vector3 centre, Engine::Vector3 size) {
    Engine::GameObject& go = platform.scene().CreateGameObject("FallTrigger");
    go.SetTag("FallTrigger");
    go.transform().SetPosition(centre);
    auto& box = go.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return go;
  }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  Engine::Transform* spawnPath = nullptr;
  std::vector<Record> died;
  std::vector<Record> climbed;
  std::vector<Engine::Connection> connections;
};

}  // namespace EnemyTest
