/*
 * Keeps a marker at the edge of the screen for an enemy that is out of view. Init starts Track,
 * which moves the marker on each fixed step until the enemy comes into view, or enemy or camera is
 * gone, and then destroys it. While enabled, the marker is also destroyed when a level completes
 * or the game ends.
 */
#include "game/enemies/EnemyIndicatorBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/controllers/InGameController.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/levels/LevelBehaviour.h"

namespace CpiTemplate::Game::Scripts::Enemies {

using Engine::Vector3;

Vector3 EnemyIndicatorBehaviour::ClampViewport(Vector3 viewport) {
  return Vector3(std::clamp(viewport.x, EdgeMin, EdgeMax), std::clamp(viewport.y, EdgeMin, EdgeMax),
                 viewport.z);
}

void EnemyIndicatorBehaviour::Init(Engine::Camera* cam, EnemyBehaviour* enemy) {
  _camera = cam;
  // Without an enemy, Track destroys the marker on its first pass.
  _enemyTransform = enemy ? &enemy->transform() : nullptr;
  _update = true;
  StartCoroutine(Track().Named("EnemyIndicatorBehaviour.Track"));
}

Engine::Routine EnemyIndicatorBehaviour::Track() {
  while (true) {
    // A gone camera can place nothing any more: the marker goes with it.
    if (!_update || !_enemyTransform || !_camera) {
      Engine::Destroy(gameObject());
      co_return;
    }
    const Vector3 v = _camera->WorldToViewportPoint(_enemyTransform->Position());
    if (v.x > EdgeMin && v.x < EdgeMax && v.y > EdgeMin && v.y < EdgeMax) {
      // The marker is destroyed on the next pass, one fixed step later.
      _update = false;
    } else {
      const Vector3 screen = _camera->ViewportToScreenPoint(ClampViewport(v));
      transform().SetPosition(Vector3(screen.x, screen.y, 0.0f));
    }
    co_yield _waitForFixedUpdate;
  }
}

void EnemyIndicatorBehaviour::OnEnable() {
  // The handlers test this handle before use, so an event arriving after the marker is gone does
  // nothing.
  Engine::Ref<EnemyIndicatorBehaviour> me(this);
  auto destroy = [me] {
    if (me) Engine::Destroy(me->gameObject());
  };
  _levelCompleted = Levels::LevelBehaviour::Completed.Subscribe([destroy](bool) { destroy(); });
  _gameEnded = Controllers::InGameController::GameEnded.Subscribe([destroy](bool) { destroy(); });
}

void EnemyIndicatorBehaviour::OnDisable() {
  _levelCompleted.Disconnect();
  _gameEnded.Disconnect();
}

}  // namespace CpiTemplate::Game::Scripts::Enemies
