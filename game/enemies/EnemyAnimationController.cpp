#include "game/enemies/EnemyAnimationController.h"

#include "engine/core/GameObject.h"

namespace CpiTemplate::Game::Scripts::Enemies {

void EnemyAnimationController::Start() {
  if (!_animator) _animator = GetComponent<Engine::Animator>();
}

void EnemyAnimationController::SwitchAnimationState(std::string_view trigger) {
  if (trigger == _currentState) return;
  // Triggers may be set before Start (the spawner initializes an enemy right after creating it).
  if (!_animator) _animator = GetComponentInChildren<Engine::Animator>(true);
  _currentState = std::string(trigger);
  if (_animator) _animator->SetTrigger(trigger);
}

}  // namespace CpiTemplate::Game::Scripts::Enemies
