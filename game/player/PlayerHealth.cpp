#include "game/player/PlayerHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"
#include "game/controllers/InGameController.h"
#include "game/levels/LevelBehaviour.h"

namespace CpiTemplate::Game::Scripts::Player {

void PlayerHealth::Start() {
  _currentLevelData = _levelsData ? _levelsData->GetCurrentLevelData() : nullptr;
  if (_currentLevelData) {
    _maxHealth = _currentLevelData->PlayerHealth();
  } else {
    // Without level data the player still needs a finite fraction: one hit loses.
    Engine::Debug::LogError(
        "PlayerHealth: no level data for the current level; the player starts with 1 health");
    _maxHealth = 1;
  }
  _health = _maxHealth;
  UpdateColor();
}

Engine::Color PlayerHealth::CurrentColor() const {
  const float fraction = _maxHealth > 0 ? static_cast<float>(_health) / static_cast<float>(_maxHealth) : 0.0f;
  return _gradient.Evaluate(fraction);
}

void PlayerHealth::UpdateColor() {
  const Engine::Color color = CurrentColor();
  if (Engine::Renderer* renderer = _renderer.Get()) {
    for (int index : _materialIndex) {
      if (index < 0 || static_cast<size_t>(index) >= renderer->MaterialCount()) continue;
      if (auto material = renderer->Material(static_cast<size_t>(index))) material->SetColor(color);
    }
  }
  if (_armMaterial) _armMaterial->SetColor(color);
}

void PlayerHealth::DealDamage(int amount) {
  if (_health <= 0) return;
  _health -= amount;
  UpdateColor();
  if (_health > 0) return;

  PlayerDied.Raise();
  // The level the session loop runs; the level this player belongs to when there is no loop.
  Levels::LevelBehaviour* level = nullptr;
  if (Engine::FindObjectOfType<Controllers::InGameController>(true)) {
    if (auto* controller = Controllers::InGameController::Instance()) level = controller->CurrentLevel();
  }
  if (!level) level = GetComponentInParent<Levels::LevelBehaviour>();
  if (level) {
    level->Complete(false, 1.0f);
  } else {
    Engine::Debug::LogError("PlayerHealth: the player died outside a level; no loss is announced");
  }
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar playerHealthRegistrar("PlayerHealth",
                                                             [] { PlayerHealth::PlayerDied.Clear(); });

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Player
