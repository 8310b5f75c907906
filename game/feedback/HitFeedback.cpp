#include "game/feedback/HitFeedback.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/punch/PunchBehaviour.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

void HitFeedback::OnEnable() {
  Engine::Ref<HitFeedback> self(this);
  _enemyHit = Player::PunchBehaviour::EnemyHit.Subscribe([self](auto*, Engine::Vector3 point, float) {
    if (self) self->OnHit(point);
  });
}

void HitFeedback::OnDisable() {
  _enemyHit.Disconnect();
  _shake.Kill();
  RestCamera();
  EndHitStop();
}

void HitFeedback::OnHit(Engine::Vector3 hitPoint) {
  Shake(hitPoint);
  HitStop();
}

void HitFeedback::RestCamera() {
  if (Engine::Transform* camera = _shaken.Get()) camera->SetLocalPosition(_rest);
  _shaken.Reset();
}

void HitFeedback::Shake(Engine::Vector3 hitPoint) {
  Engine::Camera* camera = Engine::Camera::Main();
  if (camera == nullptr) return;
  // A shake on a shake starts from where the camera rests, so shakes never add up into a drift.
  _shake.Kill();
  RestCamera();
  Engine::Transform& transform = camera->transform();
  _shaken = &transform;
  _rest = transform.LocalPosition();
  // Kicked away from the hit, across the view.
  Engine::Vector3 kick = hitPoint - transform.Position();
  kick.y = 0.0f;
  const float length = kick.Magnitude();
  kick = length > 1e-4f ? kick * (ShakeStrength / length) : Engine::Vector3(ShakeStrength, 0.0f, 0.0f);
  Engine::Ref<HitFeedback> self(this);
  _shake = Engine::Tweens::PunchPosition(transform, kick, ShakeSeconds, ShakeVibrato)
               .SetUpdate(true)
               .OnComplete([self] {
                 if (self) self->RestCamera();
               });
}

void HitFeedback::HitStop() {
  if (_stopping) return;
  const float scale = Engine::Time::TimeScale();
  // A paused game stays paused; a game already slower than the stop needs none.
  if (!(scale > HitStopScale)) return;
  _stopping = true;
  _scaleBefore = scale;
  Engine::Time::SetTimeScale(HitStopScale);
  Engine::Ref<HitFeedback> self(this);
  _release = Engine::Tweens::DelayedCall(
      HitStopSeconds,
      [self] {
        if (self) self->EndHitStop();
      },
      true);
}

void HitFeedback::EndHitStop() {
  _release.Kill();
  if (!_stopping) return;
  _stopping = false;
  // Someone else set the scale meanwhile (a pause): theirs stands.
  if (Engine::Time::TimeScale() == HitStopScale) Engine::Time::SetTimeScale(_scaleBefore);
}

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
