/*
 * Runs the fist object: switches its model, collider and effects on request, sizes it from the
 * profile's scale level and turns a collision with an enemy into a hit. Awake records the scale
 * that UpdateScale builds on, so it has to run first. While enabled, upgrade events rescale the
 * fist and bounce the gloves. A hit goes to the enemy before EnemyHit is raised, so listeners run
 * after the enemy has handled it.
 */
#include "game/punch/PunchBehaviour.h"

#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ListExtensions.h"
#include "game/profile/PlayerData.h"
#include "game/sound/GameSound.h"

namespace CpiTemplate::Game::Scripts::Player {

using Engine::Vector3;
using Models::PlayerData;
using ListExtensions = ::Game::Scripts::Helpers::Extensions::ListExtensions;

void PunchBehaviour::SetPlayerGloves(std::vector<Engine::Transform*> gloves) {
  _playerGloves.clear();
  // Null entries are kept so the indices hold; Toggle relies on index 1.
  for (Engine::Transform* glove : gloves) _playerGloves.emplace_back(glove);
}

void PunchBehaviour::Awake() {
  _collider = GetComponent<Engine::Collider>();
  _splineController = GetComponent<Engine::SplineFollower>();
  _defaultScale = transform().LocalScale();
}

void PunchBehaviour::Start() {
  UpdateScale();
}

Engine::SplineFollower* PunchBehaviour::SplineController() {
  // Fills the cache on demand, so a call made before Awake still finds the follower.
  if (!_splineController) _splineController = GetComponent<Engine::SplineFollower>();
  return _splineController.Get();
}

Engine::Collider* PunchBehaviour::GetCollider() {
  if (!_collider) _collider = GetComponent<Engine::Collider>();
  return _collider.Get();
}

void PunchBehaviour::Toggle(bool on) {
  // With fewer than two gloves only this swap is skipped; the collider and model still switch.
  if (_playerGloves.size() > 1) {
    if (Engine::Transform* glove = _playerGloves[1].Get()) glove->gameObject().SetActive(!on);
  }
  if (Engine::Collider* collider = GetCollider()) collider->SetEnabled(on);
  if (Engine::GameObject* model = _model.Get()) model->SetActive(on);
}

void PunchBehaviour::ToggleChargeParticle(bool on) {
  if (Engine::ParticleSystem* particle = _chargeParticle.Get()) particle->gameObject().SetActive(on);
}

void PunchBehaviour::ToggleTravelParticle(bool on) {
  Engine::ParticleSystem* particle = _travelParticle.Get();
  if (!particle) return;
  if (on) {
    particle->Play();
  } else {
    particle->Stop(true, Engine::ParticleStopBehavior::StopEmitting);
  }
}

void PunchBehaviour::UpdateScale() {
  const float grow = ScalePerLevel * static_cast<float>(PlayerData::CurrentScaleLevel());
  // Built on the recorded default, not the current scale, so repeated calls don't compound:
  // default 1 at level 3 gives 1.45 each time.
  transform().SetLocalScale(_defaultScale + Vector3::One() * grow);
}

void PunchBehaviour::OnEnable() {
  Engine::Ref<PunchBehaviour> self(this);
  // Shared by both events: a length upgrade leaves the scale as it was but still bounces the
  // gloves.
  auto upgraded = [self] {
    if (self) self->OnUpgraded();
  };
  _connections.push_back(PlayerData::ScaleLevelUpgraded.Subscribe(upgraded));
  _connections.push_back(PlayerData::LengthLevelUpgraded.Subscribe(upgraded));
}

void PunchBehaviour::OnDisable() {
  _connections.clear();
}

void PunchBehaviour::OnUpgraded() {
  UpdateScale();
  for (const Engine::Ref<Engine::Transform>& ref : _playerGloves) {
    Engine::Transform* glove = ref.Get();
    if (!glove) continue;
    // Ends a running bounce before LocalScale is read; otherwise a second upgrade within 0.25 s
    // would take a scale still in motion as its base.
    Engine::Tweens::Kill(*glove, true);
    Engine::Tweens::PunchScale(*glove, glove->LocalScale() * 0.75f, 0.25f, 10, 0.0f);
  }
}

void PunchBehaviour::OnCollisionEnter(const Engine::Collision& collision) {
  if (!collision.collider) return;
  auto* enemy = collision.collider->GetComponentInParent<Enemies::EnemyBehaviour>();
  if (!enemy) return;

  // No effect picked or created skips only the visual; the hit below still counts.
  if (const std::string* effect = ListExtensions::GetRandomElement(_hitParticles)) {
    if (Engine::GameObject* copy = Engine::Resources::Instantiate(*effect)) {
      copy->transform().SetPositionAndRotation(transform().Position(), Engine::Quaternion::Identity());
      copy->transform().SetLocalScale(Vector3::One() * HitParticleScale);
    }
  }

  const Vector3 hitPos =
      collision.ContactCount() > 0 ? collision.GetContact(0).point : transform().Position();
  // Read once, so the enemy and the listeners get the same power; without a charge value it is 0.
  const float punchPower = _punchCharge ? _punchCharge->Value() : 0.0f;
  Sound::GameSound::Play(Sound::GameSound::Hit);
  Sound::GameSound::VibrateHit();
  enemy->Hit(hitPos, punchPower);
  EnemyHit.Raise(enemy, hitPos, punchPower);
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar punchBehaviourRegistrar("PunchBehaviour",
                                                               [] { PunchBehaviour::EnemyHit.Clear(); });

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Player
