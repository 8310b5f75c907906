#pragma once

#include <array>
#include <memory>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsData.h"

namespace CpiTemplate::Game::Scripts::Levels {

// Shows the platform shape the current level asks for: when its object is created it deactivates
// every platform object and activates the one of the level's PlatformType.
class PlatformController : public Engine::Behaviour {
 public:
  // Scene data.
  void SetLevelsData(std::shared_ptr<const Models::LevelsData> levelsData) {
    _levelsData = std::move(levelsData);
  }
  // One object per PlatformType value, indexed by it (Circle, Square, Hexagon, Triangle).
  void SetPlatforms(std::array<Engine::Ref<Engine::GameObject>, 4> platforms) {
    _platforms = std::move(platforms);
  }
  void SetPlatform(Models::PlatformType type, Engine::GameObject* platform);
  const std::array<Engine::Ref<Engine::GameObject>, 4>& Platforms() const { return _platforms; }

  const Models::LevelData* CurrentLevelData() const { return _currentLevelData; }

 protected:
  void Awake() override;

 private:
  std::shared_ptr<const Models::LevelsData> _levelsData;
  std::array<Engine::Ref<Engine::GameObject>, 4> _platforms;
  const Models::LevelData* _currentLevelData = nullptr;
};

}  // namespace CpiTemplate::Game::Scripts::Levels
