#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

// Makes a landed punch felt: a short shake of the main camera and a hit-stop (game time nearly halts
// for a blink, then runs on at the scale it had). Both count in real time, so the stop cannot stretch
// itself.
class HitFeedback : public Engine::Behaviour {
 public:
  static constexpr float ShakeStrength = 0.16f;  // world units
  static constexpr float ShakeSeconds = 0.22f;
  static constexpr int ShakeVibrato = 14;
  static constexpr float HitStopSeconds = 0.05f;
  static constexpr float HitStopScale = 0.05f;

  // What a hit does, also without the punch (tests, the bot's replays).
  void OnHit(Engine::Vector3 hitPoint);
  bool Stopping() const { return _stopping; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Shake(Engine::Vector3 hitPoint);
  void HitStop();
  void EndHitStop();
  void RestCamera();

  Engine::Connection _enemyHit;
  Engine::Tween _shake;
  Engine::Tween _release;
  Engine::Ref<Engine::Transform> _shaken;
  Engine::Vector3 _rest = Engine::Vector3::Zero();
  bool _stopping = false;
  float _scaleBefore = 1.0f;
};

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
