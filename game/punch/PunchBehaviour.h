#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/spline/SplineFollower.h"
#include "game/player/FloatVariable.h"

namespace CpiTemplate::Game::Scripts::Enemies {
class EnemyBehaviour;
}

namespace CpiTemplate::Game::Scripts::Player {

// The fist: shown with its collider while it flies (the body's flying glove hidden meanwhile), its
// charge and travel effects, its scale by the scale upgrade, and the hit. It needs a solid collider and
// a spline follower on its own object (a kinematic rigidbody there keeps the collider off any body
// above it). Touching an EnemyBehaviour (on the touched collider's object or a parent) hits it with
// the charge as punch power.
class PunchBehaviour : public Engine::Behaviour {
 public:
  // Scale added per scale level, on every axis.
  static constexpr float ScalePerLevel = 0.15f;
  static constexpr float HitParticleScale = 0.6f;

  // After each hit, with the enemy, the contact point and the punch power. The combo text counts hits
  // here (ComboTextController::Combooo).
  static inline Engine::Event<Enemies::EnemyBehaviour*, Engine::Vector3, float> EnemyHit;

  // ---- Scene data.
  void SetModel(Engine::GameObject* model) { _model = model; }
  void SetParticles(Engine::ParticleSystem* travel, Engine::ParticleSystem* charge) {
    _travelParticle = travel;
    _chargeParticle = charge;
  }
  // Template paths of the hit effects; one is created per hit, at random.
  void SetHitParticles(std::vector<std::string> templatePaths) { _hitParticles = std::move(templatePaths); }
  void SetPunchCharge(std::shared_ptr<Models::FloatVariable> charge) { _punchCharge = std::move(charge); }
  // The two gloves on the body; the second is the one that flies.
  void SetPlayerGloves(std::vector<Engine::Transform*> gloves);

  // The fist's follower on the arm spline.
  Engine::SplineFollower* SplineController();
  Engine::Vector3 DefaultScale() const { return _defaultScale; }

  // On: the fist and its collider shown, the flying glove hidden; off: the reverse.
  void Toggle(bool on);
  void ToggleChargeParticle(bool on);
  // Plays the travel effect, or stops it emitting and lets its live particles finish.
  void ToggleTravelParticle(bool on);
  // Local scale = default + (1, 1, 1) x 0.15 x CurrentScaleLevel.
  void UpdateScale();

  void OnCollisionEnter(const Engine::Collision& collision) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpgraded();
  Engine::Collider* GetCollider();

  Engine::Ref<Engine::GameObject> _model;
  Engine::Ref<Engine::ParticleSystem> _travelParticle;
  Engine::Ref<Engine::ParticleSystem> _chargeParticle;
  std::vector<std::string> _hitParticles;
  std::shared_ptr<Models::FloatVariable> _punchCharge;
  std::vector<Engine::Ref<Engine::Transform>> _playerGloves;
  Engine::Ref<Engine::Collider> _collider;
  Engine::Ref<Engine::SplineFollower> _splineController;
  Engine::Vector3 _defaultScale = Engine::Vector3::One();
  std::vector<Engine::Connection> _connections;
};

}  // namespace CpiTemplate::Game::Scripts::Player
