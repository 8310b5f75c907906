/*
 * Awake reads the level data once, so SetLevelsData and the platform slots must be filled before
 * it runs. A later SetPlatform call changes the stored slot but not which object is active.
 */
#include "game/levels/PlatformController.h"

#include <string>

#include "engine/log/Debug.h"

namespace CpiTemplate::Game::Scripts::Levels {

void PlatformController::SetPlatform(Models::PlatformType type, Engine::GameObject* platform) {
  const auto index = static_cast<size_t>(type);
  // A type outside the four slots is ignored; a negative value wraps to a huge index and fails the
  // same check.
  if (index < _platforms.size()) _platforms[index] = platform;
}

void PlatformController::Awake() {
  if (!_levelsData) {
    Engine::Debug::LogError("PlatformController: no level data; the platform is left as it is");
    return;
  }
  _currentLevelData = _levelsData->GetCurrentLevelData();
  if (_currentLevelData == nullptr) return;
  for (const Engine::Ref<Engine::GameObject>& platform : _platforms) {
    if (platform) platform->SetActive(false);
  }
  const auto index = static_cast<size_t>(_currentLevelData->PlatformType());
  if (index >= _platforms.size() || !_platforms[index]) {
    Engine::Debug::LogError("PlatformController: no platform object for platform type " +
                            std::to_string(index));
    return;
  }
  _platforms[index]->SetActive(true);
}

}  // namespace CpiTemplate::Game::Scripts::Levels
