/*
 * Connects game events to the player's animator and upgrade particles. While enabled, it listens
 * to death, level completion, upgrades and the animator's message senders; death and victory go
 * through SwitchAnimationState, which drops a repeated trigger, while upgrades set theirs
 * directly. Sender messages are passed on through MessageReceived, so listeners need not know the
 * animator's states.
 */
#include "game/player/PlayerAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/levels/LevelBehaviour.h"
#include "game/player/AnimationMessageSender.h"
#include "game/player/PlayerHealth.h"
#include "game/profile/PlayerData.h"

namespace CpiTemplate::Game::Scripts::Player {

using Models::PlayerData;

namespace {

void PlayParticle(const Engine::Ref<Engine::ParticleSystem>& particle) {
  if (Engine::ParticleSystem* system = particle.Get()) system->Play();
}

}  // namespace

Engine::Animator* PlayerAnimationController::Animator() {
  // Searched for only while the reference is empty, so an animator given through SetAnimator takes
  // precedence over the child lookup.
  if (!_animator) _animator = GetComponentInChildren<Engine::Animator>(true);
  return _animator.Get();
}

void PlayerAnimationController::SwitchAnimationState(std::string_view trigger) {
  if (trigger == _currentState) return;
  Engine::Animator* animator = Animator();
  _currentState = std::string(trigger);
  if (animator) animator->SetTrigger(trigger);
}

void PlayerAnimationController::ResetUpdateTriggers() {
  Engine::Animator* animator = Animator();
  if (!animator) return;
  if (animator->IsTriggerSet(ScaleUpgradeTrigger)) animator->ResetTrigger(ScaleUpgradeTrigger);
  if (animator->IsTriggerSet(LengthUpgradeTrigger)) animator->ResetTrigger(LengthUpgradeTrigger);
}

void PlayerAnimationController::ResetModelPosition() {
  if (Engine::Animator* animator = Animator())
    animator->transform().SetLocalPosition(Engine::Vector3::Zero());
}

void PlayerAnimationController::OnEnable() {
  // The handlers hold this Ref and test it before use instead of relying on a raw pointer to the
  // controller.
  Engine::Ref<PlayerAnimationController> self(this);
  if (Engine::Animator* animator = Animator()) {
    // Senders are collected only here, so an animator assigned later is not listened to until the
    // next OnEnable.
    for (AnimationMessageSender* sender : animator->GetBehaviours<AnimationMessageSender>()) {
      _senderConnections.push_back(sender->OnMessage.Subscribe([self](const std::string& message) {
        if (self && self->MessageReceived.HasSubscribers()) self->MessageReceived.Raise(message);
      }));
    }
  }
  _connections.push_back(PlayerHealth::PlayerDied.Subscribe([self] {
    if (self) self->SwitchAnimationState(DeathTrigger);
  }));
  _connections.push_back(Levels::LevelBehaviour::Completed.Subscribe([self](bool isSuccess) {
    if (self && isSuccess) self->SwitchAnimationState(WinTrigger);
  }));
  _connections.push_back(PlayerData::IncomeLevelUpgraded.Subscribe([self] {
    if (self) PlayParticle(self->_incomeParticle);
  }));
  _connections.push_back(PlayerData::LengthLevelUpgraded.Subscribe([self] {
    if (!self) return;
    PlayParticle(self->_lengthParticle);
    // Bypassing SwitchAnimationState lets consecutive upgrades each set the trigger and leaves
    // CurrentState unchanged.
    if (Engine::Animator* animator = self->Animator()) animator->SetTrigger(LengthUpgradeTrigger);
  }));
  _connections.push_back(PlayerData::ScaleLevelUpgraded.Subscribe([self] {
    if (!self) return;
    PlayParticle(self->_scaleParticle);
    if (Engine::Animator* animator = self->Animator()) animator->SetTrigger(ScaleUpgradeTrigger);
  }));
}

void PlayerAnimationController::OnDisable() {
  // OnEnable appends to both lists without emptying them, so they must be cleared here before it
  // runs again.
  _senderConnections.clear();
  _connections.clear();
}

}  // namespace CpiTemplate::Game::Scripts::Player
