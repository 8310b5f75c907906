/*
 * Moves an enemy through its life with tweens, timed calls and a few flags. Climbing leads to
 * walking; a hit stops the walk, hands the body to physics and schedules either death or getting
 * up, which leads back to walking. Movement tweens belong to the transform and are stopped by
 * KillTweens, while _currentTween holds the one pending timed step and is cancelled separately.
 * Update only watches a pushed body until it slows and then pins it to the ground.
 * InitializeAtRandomDifficulty must run first, as it fetches the parts the other methods use.
 */
#include "game/enemies/EnemyBehaviour.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemySplashBehaviour.h"
#include "game/levels/LevelBehaviour.h"
#include "game/player/PlayerHealth.h"
#include "game/profile/PlayerData.h"
#include "game/sound/GameSound.h"

namespace CpiTemplate::Game::Scripts::Enemies {

namespace {

using Engine::Vector3;
using Models::PlayerData;

// The entry for a look index, clamped into the list (the index can reach one past the six looks).
std::shared_ptr<Engine::Material> MaterialFor(const std::vector<std::shared_ptr<Engine::Material>>& list,
                                              int index) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

// A direction too short to look along keeps the current rotation instead of snapping to identity.
bool CanLookAlong(Vector3 direction) {
  // The length is compared squared: 1e-10 here means a distance of 0.00001 units.
  return direction.SqrMagnitude() >= 1e-10f;
}

}  // namespace

int EnemyBehaviour::Income() {
  // Multiplied in 64 bits and then clamped, so a huge level saturates instead of overflowing:
  // 400,000,000 x 6 = 2,400,000,000 becomes 2,147,483,647.
  const std::int64_t income = std::int64_t{PlayerData::CurrentIncomeLevel()} * CoinsPerIncomeLevel;
  return static_cast<int>(
      std::clamp<std::int64_t>(income, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void EnemyBehaviour::InitializeAtRandomDifficulty(const Models::LevelData& currentLevelData) {
  _rigidbody = GetComponent<Engine::Rigidbody>();
  _collider = GetComponentInChildren<Engine::Collider>(true);
  _animation = GetComponentInChildren<EnemyAnimationController>(true);

  _difficulty = currentLevelData.Difficulty();

  // Enemies look like the level's difficulty or up to two steps easier.
  _lookIndex = std::clamp(static_cast<int>(_difficulty) - Engine::Random::Range(0, 3), 0, 6);
  if (_model) {
    if (auto material = MaterialFor(_difficultyMaterials, _lookIndex)) {
      // Every part of the figure that wears the body's colour takes the look.
      const std::shared_ptr<Engine::Material> worn = _model->SharedMaterial();
      for (Engine::Renderer* part : GetComponentsInChildren<Engine::Renderer>(true)) {
        if (part != _model.Get() && worn && part->SharedMaterial() == worn) part->SetSharedMaterial(material);
      }
      _model->SetSharedMaterial(material);
    }
  }
  if (_figure && !_lookSizes.empty()) {
    const float size =
        _lookSizes[static_cast<size_t>(std::min<int>(_lookIndex, static_cast<int>(_lookSizes.size()) - 1))];
    // A size of zero or less leaves the figure's scale alone rather than collapsing or mirroring
    // it.
    if (size > 0.0f) _figure->SetLocalScale(Vector3::One() * size);
  }
  if (_splash) {
    if (auto material = MaterialFor(_difficultySplashMaterials, _lookIndex))
      _splash->SetSharedMaterial(material);
  }

  Engine::Transform& self = transform();
  const Vector3 position = self.Position();
  // The target is on the centre axis at the enemy's own height, so it turns without tilting.
  self.LookAt(Vector3(0.0f, position.y, 0.0f));

  Vector3 local = self.LocalPosition();
  local.y = ClimbStartHeight;
  self.SetLocalPosition(local);
  Climb();

  // Health is the difficulty's number and each hit takes 2: a difficulty of 3 goes 3, 1, -1 and
  // needs two hits, while 2 or less falls to one.
  _health = static_cast<int>(_difficulty);

  Engine::Ref<EnemyBehaviour> me(this);
  _levelCompleted = Levels::LevelBehaviour::Completed.Subscribe([me](bool isSuccess) {
    if (me) me->OnLevelCompleted(isSuccess);
  });
  // Raised last, when health, look and the completion subscription are in place, so handlers see a
  // fully set up enemy.
  Spawned.Raise(this);
}

void EnemyBehaviour::Climb() {
  if (_animation) _animation->PlayClimb();
  Engine::Ref<EnemyBehaviour> me(this);
  Engine::Tweens::LocalMoveY(transform(), ClimbEndHeight, ClimbDuration).OnComplete([me] {
    if (me) me->Walk();
  });
  // Runs beside the climb tween, not after it. A hit within these two seconds replaces this call,
  // and Climbed is then not raised for the enemy.
  SetCurrentTween(Engine::Tweens::DelayedCall(
                      ClimbedAfter,
                      [me] {
                        if (!me) return;
                        if (me->_animation) me->_animation->PlayEndClimb();
                        Climbed.Raise(me.Get());
                      },
                      true)
                      .SetTarget(*this));
}

void EnemyBehaviour::Walk() {
  Engine::Transform& self = transform();
  const Vector3 toCentre = Vector3::Zero() - self.Position();
  if (CanLookAlong(toCentre)) {
    Engine::Tweens::RotateQuaternion(self, Engine::Quaternion::LookRotation(toCentre), TurnDuration);
  }
  Engine::Ref<EnemyBehaviour> me(this);
  // The walk tween drives the whole position, height included, so it starts only once this step up
  // has finished.
  Engine::Tweens::LocalMoveY(self, 0.0f, StepUpDuration).OnComplete([me] {
    if (!me) return;
    if (me->_animation) me->_animation->PlayRun();
    // With a speed-based tween the 1.0 is units per second, not a duration: from 8 units away the
    // walk takes 8 s, at an even pace because of the linear ease.
    Engine::Tweens::Move(me->transform(), Vector3::Zero(), WalkSpeed)
        .SetSpeedBased()
        .SetEase(Engine::Ease::Linear);
  });
}

void EnemyBehaviour::Hit(Vector3 hitPos, float punchPower) {
  if (_dead) return;
  _hit = true;
  _health -= HitDamage;
  // While the collider is off, IsTargetable() is false, so a lying enemy is no target until GetUp
  // turns it on again.
  if (_collider) _collider->SetEnabled(false);
  // A walk tween left running would keep writing the position and fight the impulse.
  KillTweens();
  if (_animation) _animation->PlayPushedBack();

  Engine::Transform& self = transform();
  self.LookAt(Vector3(hitPos.x, 0.0f, hitPos.z));

  // Away from the centre; an enemy exactly at the centre gets no push rather than a NaN one.
  const Vector3 away = -(Vector3::Zero() - self.Position()).Normalized();
  // A half charge gives 0.5 x 5 = 2.5 with the default multiplier, a full one 1 x 5 = 5.
  if (_rigidbody) _rigidbody->AddForce(away * (punchPower * forceMultiplier), Engine::ForceMode::Impulse);
  _beingPushed = true;

  // The outcome is settled at the moment of the hit and only carried out after the lie time.
  const bool defeated = _health <= 0;
  Engine::Ref<EnemyBehaviour> me(this);
  SetCurrentTween(Engine::Tweens::DelayedCall(
                      Engine::Random::Range(MinLieTime, MaxLieTime),
                      [me, defeated] {
                        if (!me) return;
                        if (defeated) {
                          me->Die();
                        } else {
                          me->GetUp();
                        }
                      },
                      true)
                      .SetTarget(*this));
}

// Draws a second wait of the same range, so a surviving enemy walks again 3 to 5 s after the hit.
// The pin is released first, because Walk sets the height itself.
void EnemyBehaviour::GetUp() {
  _setYtoZero = false;
  if (_animation) _animation->PlayGetUp();
  Engine::Ref<EnemyBehaviour> me(this);
  SetCurrentTween(Engine::Tweens::DelayedCall(
                      Engine::Random::Range(MinLieTime, MaxLieTime),
                      [me] {
                        if (!me) return;
                        if (me->_collider) me->_collider->SetEnabled(true);
                        me->Walk();
                      },
                      true)
                      .SetTarget(*this));
}

void EnemyBehaviour::Update() {
  if (_beingPushed) {
    // Without a rigidbody the speed counts as 0, so the enemy lies down on the next update.
    const float speed = _rigidbody ? _rigidbody->Velocity().Magnitude() : 0.0f;
    if (speed < LieDownBelowSpeed) {
      _beingPushed = false;
      // A falling enemy keeps falling: pinning it would hold it in the air beyond the edge.
      if (!_falling) _setYtoZero = true;
      if (_animation) _animation->PlayPushedFall();
    }
  }
  // Repeated every frame so that physics cannot lift or sink the lying body; GetUp and Fall end
  // it.
  if (_setYtoZero) {
    Vector3 position = transform().Position();
    position.y = 0.0f;
    transform().SetPosition(position);
  }
}

void EnemyBehaviour::OnTriggerEnter(Engine::Collider& other) {
  if (_dead) return;
  if (other.CompareTag(std::string(FallTriggerTag))) {
    // Only an enemy that has been hit can fall; one that was never hit passes through the trigger
    // unaffected.
    if (_hit && !_falling) Fall();
    return;
  }
  if (auto* player = other.GetComponent<Player::PlayerHealth>()) ReachPlayer(*player);
}

void EnemyBehaviour::Fall() {
  _falling = true;
  Sound::GameSound::Play(Sound::GameSound::Fall);
  _setYtoZero = false;
  KillTweens();
  // A pending get-up would walk the enemy back out of the air; a pending death stands, so a defeated
  // enemy dies on the hit's own timing rather than at the bottom of its fall.
  if (_health > 0) _currentTween.Kill();
  Engine::Ref<EnemyBehaviour> me(this);
  // From height 0 the fall takes 15 / 2 = 7.5 s, far longer than the lie time. An enemy that still
  // had health dies here, and it pays coins like any other defeated one.
  Engine::Tweens::MoveY(transform(), FallHeight, FallSpeed).SetSpeedBased().OnComplete([me] {
    if (me) me->Die();
  });
}

void EnemyBehaviour::ReachPlayer(Player::PlayerHealth& player) {
  // Set before damage is dealt and Died is raised, so whatever they trigger sees a dead enemy, and
  // a later Die() returns without paying coins.
  _dead = true;
  KillTweens();
  _currentTween.Kill();
  Explode(false);
  player.DealDamage(1);
  Died.Raise(this);
  Engine::Destroy(gameObject());
}

void EnemyBehaviour::Die() {
  // Both the delayed death and the end of a fall can arrive here; the first one wins, so the coins
  // are paid once.
  if (_dead || gameObject().IsDestroyRequested()) return;
  _dead = true;
  KillTweens();
  Explode(true);
  // Raised before the coins are added, so handlers that read the player's money do not see this
  // reward yet.
  Died.Raise(this);
  PlayerData::SetMoney(PlayerData::Money() + PlayerData::ScientificFloat(Income()));
  Sound::GameSound::Play(Sound::GameSound::Coin);
  Engine::Destroy(gameObject());
}

void EnemyBehaviour::Explode(bool isDefeated) {
  EnemySplashBehaviour* splash = SplashBehaviour();
  if (splash == nullptr) return;
  if (isDefeated && _deathParticle) {
    splash->Activate(static_cast<int>(_difficulty));
  } else if (!isDefeated && _explosionParticle) {
    splash->Activate(EnemySplashBehaviour::NoCoins);
  }
}

void EnemyBehaviour::OnLevelCompleted(bool isSuccess) {
  _levelCompleted.Disconnect();
  // The enemies left on their feet cheer the player's loss; any other stands still.
  const bool onItsFeet = !_dead && !_falling && !_beingPushed && _animation &&
                         (_animation->CurrentState() == EnemyAnimationController::RunTrigger ||
                          _animation->CurrentState() == EnemyAnimationController::IdleTrigger ||
                          _animation->CurrentState() == EnemyAnimationController::EndClimbTrigger);
  // Cleared only after onItsFeet has read it. Left set, the next Update would find the stopped
  // body below the lie-down speed and play PushedFall over the idle animation.
  _beingPushed = false;
  KillTweens();
  if (_animation) {
    if (!isSuccess && onItsFeet)
      _animation->PlayCheer();
    else
      _animation->PlayIdle();
  }
  // Drops a pending get-up, which would start a walk after the level's end, and a pending death
  // too: an enemy still lying defeated stays there and pays nothing.
  _currentTween.Kill();
  // Standing still means no sliding on from a knock either (it could slide into a fall trigger and
  // die after the level has ended).
  if (_rigidbody) {
    _rigidbody->SetVelocity(Vector3::Zero());
    _rigidbody->SetAngularVelocity(Vector3::Zero());
  }
}

void EnemyBehaviour::KillTweens() {
  // Reaches the move and turn tweens only. The delayed calls are targeted at the behaviour, so
  // callers that must stop those as well kill _currentTween themselves.
  Engine::Tweens::Kill(transform());
}

void EnemyBehaviour::SetCurrentTween(Engine::Tween tween) {
  _currentTween.Kill();
  _currentTween = tween;
}

EnemySplashBehaviour* EnemyBehaviour::SplashBehaviour() const {
  if (_splash) {
    if (auto* splash = _splash->GetComponent<EnemySplashBehaviour>()) return splash;
  }
  return GetComponentInChildren<EnemySplashBehaviour>(true);
}

void EnemyBehaviour::OnDisable() {
  // Only initialization subscribes, so an enemy that is disabled and enabled again no longer
  // reacts to the level's completion.
  _levelCompleted.Disconnect();
}

void EnemyBehaviour::OnDestroy() {
  _currentTween.Kill();
}

bool EnemyBehaviour::IsTargetable() const {
  if (!IsAlive() || _dead || _falling) return false;
  const Engine::Collider* body = _collider.Get();
  return body != nullptr && body->Enabled() && transform().Position().y > TargetableMinHeight;
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar enemyBehaviourRegistrar("EnemyBehaviour", [] {
  EnemyBehaviour::Died.Clear();
  EnemyBehaviour::Climbed.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Enemies
