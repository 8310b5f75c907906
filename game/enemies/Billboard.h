#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace CpiTemplate::Game::Scripts::Effects {

// A short-lived world-space effect (a hit flash, a number) that faces the way the main camera looks,
// with no roll, drifts toward the camera at 3 units per second and hides its object 0.8 s of real
// time after it starts. An effect that lives as long as its owner (the coins a splash shows) sets
// no lifetime and goes with the owner.
class Billboard : public Engine::Behaviour {
 public:
  static constexpr float Lifetime = 0.8f;
  static constexpr float DriftSpeed = 3.0f;

  // Seconds of real time until it hides; 0 or less: it never hides itself. Read at Start.
  void SetLifetime(float seconds) { _lifetime = seconds; }
  float GetLifetime() const { return _lifetime; }
  void SetDriftSpeed(float unitsPerSecond) { _driftSpeed = unitsPerSecond; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Engine::Ref<Engine::Camera> _camera;
  float _lifetime = Lifetime;
  float _driftSpeed = DriftSpeed;
};

}  // namespace CpiTemplate::Game::Scripts::Effects
