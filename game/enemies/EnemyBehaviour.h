#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/levels/Difficulty.h"
#include "game/levels/LevelData.h"

namespace CpiTemplate::Game::Scripts::Player {
class PlayerHealth;
}

namespace CpiTemplate::Game::Scripts::Enemies {

class EnemyAnimationController;
class EnemySplashBehaviour;

// One enemy: climbs up over the platform's edge (3 s), walks straight to the centre at 1 unit/s and
// explodes on the player, costing one health point. A punch knocks it back with an impulse; it lies
// down and, after 1.5 to 2.5 s of real time, dies (paying CurrentIncomeLevel x 6 coins) or gets up
// and walks on. Knocked over the edge into a "FallTrigger" it falls and dies. The level's completion
// freezes it where it is.
class EnemyBehaviour : public Engine::Behaviour {
 public:
  static constexpr std::string_view FallTriggerTag = "FallTrigger";
  static constexpr float ClimbStartHeight = -5.0f;
  static constexpr float ClimbEndHeight = -0.2f;
  static constexpr float ClimbDuration = 3.0f;
  static constexpr float ClimbedAfter = 2.0f;  // real time
  static constexpr float TurnDuration = 0.15f;
  static constexpr float StepUpDuration = 0.1f;
  static constexpr float WalkSpeed = 1.0f;
  static constexpr int HitDamage = 2;
  // Real time lying before dying or getting up, and again before walking on: uniform in [min, max].
  static constexpr float MinLieTime = 1.5f;
  static constexpr float MaxLieTime = 2.5f;
  static constexpr float LieDownBelowSpeed = 1.0f;
  static constexpr float FallHeight = -15.0f;
  static constexpr float FallSpeed = 2.0f;
  static constexpr int CoinsPerIncomeLevel = 6;

  // Raised once per enemy when the spawner has initialised it (InitializeAtRandomDifficulty), as it
  // starts to climb: watchers keep their own list instead of searching the scene.
  static inline Engine::Event<EnemyBehaviour*> Spawned;
  // Raised once per enemy when it dies, however (defeated, fallen, or exploded on the player).
  static inline Engine::Event<EnemyBehaviour*> Died;
  // Raised two seconds (real time) into the climb.
  static inline Engine::Event<EnemyBehaviour*> Climbed;

  // Coins a defeated enemy pays at the profile's current income level.
  static int Income();

  // Called once by the spawner right after creating the enemy: takes its parts, its difficulty and
  // look from the level, faces the centre and starts climbing from local height -5.
  void InitializeAtRandomDifficulty(const Models::LevelData& currentLevelData);
  // The fist touched it at hitPos with the charge punchPower (0.5 to 1).
  void Hit(Engine::Vector3 hitPos, float punchPower);

  void OnTriggerEnter(Engine::Collider& other) override;

  // ---- Template data (set by the template builder).
  void SetModel(Engine::Renderer* model) { _model = model; }
  void SetSplash(Engine::Renderer* splash) { _splash = splash; }
  // Looks by difficulty, 0 to 5; an index past the end uses the last entry.
  void SetDifficultyMaterials(std::vector<std::shared_ptr<Engine::Material>> materials) {
    _difficultyMaterials = std::move(materials);
  }
  // The figure (scaled by the look's size at initialization, its colliders left as they are) and the
  // sizes by look; an index past the end uses the last entry, none leaves the figure as built.
  void SetFigure(Engine::Transform* figure) { _figure = figure; }
  Engine::Transform* Figure() const { return _figure.Get(); }
  void SetLookSizes(std::vector<float> sizes) { _lookSizes = std::move(sizes); }
  void SetDifficultySplashMaterials(std::vector<std::shared_ptr<Engine::Material>> materials) {
    _difficultySplashMaterials = std::move(materials);
  }
  // Present or absent: decides whether dying (death) or exploding (explosion) shows the splash.
  void SetExplosionParticle(Engine::ParticleSystem* particle) { _explosionParticle = particle; }
  void SetDeathParticle(Engine::ParticleSystem* particle) { _deathParticle = particle; }
  // Scales the knock-back impulse (default 5).
  float ForceMultiplier() const { return forceMultiplier; }
  void SetForceMultiplier(float multiplier) { forceMultiplier = multiplier; }

  // ---- State, for the game's other parts and for tests.
  Models::Difficulty GetDifficulty() const { return _difficulty; }
  int Health() const { return _health; }
  bool IsHit() const { return _hit; }
  bool BeingPushed() const { return _beingPushed; }
  bool PinnedToGround() const { return _setYtoZero; }
  bool IsFalling() const { return _falling; }
  // Has died or exploded (its object is destroyed at the end of the frame).
  bool IsDead() const { return _dead; }
  // The look drawn at initialization, clamp(difficulty - {0,1,2}, 0, 6); each material list is read at
  // this index clamped into the list. -1 before.
  int LookIndex() const { return _lookIndex; }
  Engine::Renderer* Model() const { return _model.Get(); }
  Engine::Renderer* Splash() const { return _splash.Get(); }
  Engine::Collider* GetCollider() const { return _collider.Get(); }
  // A climbing enemy below this height is still out of the arm's reach.
  static constexpr float TargetableMinHeight = -1.2f;
  // Worth aiming at: alive, not falling, its body enabled and high enough over the edge.
  bool IsTargetable() const;
  Engine::Rigidbody* GetRigidbody() const { return _rigidbody.Get(); }
  EnemyAnimationController* Animation() const { return _animation.Get(); }

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Climb();
  void Walk();
  void GetUp();
  void Fall();
  void Die();
  void ReachPlayer(Player::PlayerHealth& player);
  void Explode(bool isDefeated);
  void OnLevelCompleted(bool isSuccess);
  void KillTweens();
  // Replaces the pending delayed action (end of climb, death or getting up), cancelling the old one.
  void SetCurrentTween(Engine::Tween tween);
  EnemySplashBehaviour* SplashBehaviour() const;

  Engine::Ref<Engine::Renderer> _model;
  Engine::Ref<Engine::Transform> _figure;
  std::vector<float> _lookSizes;
  Engine::Ref<Engine::Renderer> _splash;
  std::vector<std::shared_ptr<Engine::Material>> _difficultyMaterials;
  std::vector<std::shared_ptr<Engine::Material>> _difficultySplashMaterials;
  Engine::Ref<Engine::ParticleSystem> _explosionParticle;
  Engine::Ref<Engine::ParticleSystem> _deathParticle;
  float forceMultiplier = 5.0f;
  Models::Difficulty _difficulty = Models::Difficulty::My90YearOldGrandmaCanPlayIt;
  Engine::Ref<EnemyAnimationController> _animation;
  Engine::Ref<Engine::Collider> _collider;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  bool _beingPushed = false;
  int _health = 0;
  bool _hit = false;
  bool _setYtoZero = false;
  bool _falling = false;
  bool _dead = false;
  int _lookIndex = -1;
  Engine::Tween _currentTween;
  Engine::Connection _levelCompleted;
};

}  // namespace CpiTemplate::Game::Scripts::Enemies
