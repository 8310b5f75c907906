/*
 * Turns the object to the main camera's rotation each frame and moves it toward the camera. The
 * camera is looked up once, in Start; without one Update does nothing, but the timed hide still
 * runs.
 */
#include "game/enemies/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace CpiTemplate::Game::Scripts::Effects {

void Billboard::Start() {
  _camera = Engine::Camera::Main();
  if (_lifetime <= 0.0f) return;
  Engine::Ref<Billboard> self(this);
  Engine::Tweens::DelayedCall(
      _lifetime,
      [self] {
        if (self) self->gameObject().SetActive(false);
      },
      true)
      .SetTarget(*this);
}

void Billboard::Update() {
  if (!_camera) return;
  Engine::Transform& camera = _camera->transform();
  const Engine::Quaternion r = camera.Rotation();
  Engine::Transform& self = transform();
  // Looks along the camera's forward axis, not at its position, so effects across the view stay
  // parallel.
  self.LookAt(self.Position() + r * Engine::Vector3::Forward(), r * Engine::Vector3::Up());
  const Engine::Vector3 euler = self.EulerAngles();
  self.SetEulerAngles(Engine::Vector3(euler.x, euler.y, 0.0f));
  self.SetPosition(Engine::Vector3::MoveTowards(self.Position(), camera.Position(),
                                                Engine::Time::DeltaTime() * _driftSpeed));
}

}  // namespace CpiTemplate::Game::Scripts::Effects
