#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"

namespace CpiTemplate::Game::Scripts::Enemies {

class EnemyBehaviour;

// A marker on a screen-space canvas that follows an enemy outside the camera's view, pinned inside
// the screen's edge, until the enemy comes into view or dies, or the level or game ends.
class EnemyIndicatorBehaviour : public Engine::Behaviour {
 public:
  // Viewport bounds the marker keeps inside, and inside which the enemy counts as in view.
  static constexpr float EdgeMin = 0.05f;
  static constexpr float EdgeMax = 0.95f;

  // Starts tracking the enemy through the camera, one step per physics step.
  void Init(Engine::Camera* cam, EnemyBehaviour* enemy);
  // (clamp(x, 0.05, 0.95), clamp(y, 0.05, 0.95), z).
  static Engine::Vector3 ClampViewport(Engine::Vector3 viewport);

  bool IsTracking() const { return _update; }
  Engine::Transform* EnemyTransform() const { return _enemyTransform.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine Track();

  static inline const Engine::WaitInstruction _waitForFixedUpdate = Engine::Wait::FixedStep();

  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Engine::Transform> _enemyTransform;
  bool _update = false;
  Engine::Connection _levelCompleted;
  Engine::Connection _gameEnded;
};

}  // namespace CpiTemplate::Game::Scripts::Enemies
