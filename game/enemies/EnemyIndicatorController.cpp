/*
 * Reacts to enemies that finish climbing by putting a marker on the canvas for those the camera
 * does not show. The enemy's position goes from world to viewport space for the visibility test,
 * then to screen space to place the marker. Init then hands the marker the camera and the enemy,
 * and this controller stores neither the marker nor the enemy. Climb events arrive only between
 * OnEnable and OnDisable.
 */
#include "game/enemies/EnemyIndicatorController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemyIndicatorBehaviour.h"

namespace CpiTemplate::Game::Scripts::Enemies {

using Engine::Vector3;

// The lower bound is open and the upper one closed: x = 0.1 is out of view, x = 1.0 still in.
bool EnemyIndicatorController::IsVisible(Vector3 viewport) {
  return viewport.x > VisibleMin && viewport.x <= VisibleMax && viewport.y > VisibleMin &&
         viewport.y <= VisibleMax;
}

void EnemyIndicatorController::Start() {
  _camera = Engine::Camera::Main();
}

void EnemyIndicatorController::OnEnable() {
  Engine::Ref<EnemyIndicatorController> me(this);
  _climbed = EnemyBehaviour::Climbed.Subscribe([me](EnemyBehaviour* enemy) {
    if (me) me->OnEnemyClimbed(enemy);
  });
}

void EnemyIndicatorController::OnDisable() {
  _climbed.Disconnect();
}

void EnemyIndicatorController::OnEnemyClimbed(EnemyBehaviour* enemy) {
  if (!Engine::IsAlive(enemy)) return;
  // An enemy may climb before this controller's first update.
  if (!_camera) _camera = Engine::Camera::Main();
  if (!_camera || !_indicator) return;

  const Vector3 viewport = _camera->WorldToViewportPoint(enemy->transform().Position());
  if (IsVisible(viewport)) return;

  const Vector3 screen = _camera->ViewportToScreenPoint(viewport);
  Engine::Scene& scene = gameObject().scene();
  Engine::GameObject* marker = nullptr;
  {
    // Placed before it wakes, like a template instantiated at a position.
    Engine::Scene::ConstructionScope scope(scene);
    marker = &_indicator(scene, &transform());
    marker->transform().SetPositionAndRotation(Vector3(screen.x, screen.y, 0.0f),
                                               Engine::Quaternion::Identity());
  }
  auto* indicator = marker->GetComponent<EnemyIndicatorBehaviour>();
  if (indicator == nullptr) {
    Engine::Debug::LogError(
        "EnemyIndicatorController: the indicator template has no EnemyIndicatorBehaviour");
    // Without that component there is nothing to call Init on, so the marker must not stay on the
    // canvas.
    Engine::Destroy(*marker);
    return;
  }
  indicator->Init(_camera.Get(), enemy);
}

}  // namespace CpiTemplate::Game::Scripts::Enemies
