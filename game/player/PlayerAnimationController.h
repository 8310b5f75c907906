#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace CpiTemplate::Game::Scripts::Player {

// Drives the player's animation state machine by named triggers, plays an effect when an upgrade is
// bought, and relays the messages of the AnimationMessageSenders on the animator's states.
class PlayerAnimationController : public Engine::Behaviour {
 public:
  static constexpr std::string_view ThrowTrigger = "Throw";
  static constexpr std::string_view PunchTrigger = "Punch";
  static constexpr std::string_view DeathTrigger = "Death";
  static constexpr std::string_view ScaleUpgradeTrigger = "Upgrade";
  static constexpr std::string_view LengthUpgradeTrigger = "Upgrade 2";
  // Set when the level is won.
  static constexpr std::string_view WinTrigger = "Win";

  // A message of any sender of the animator.
  Engine::Event<const std::string&> MessageReceived;

  // ---- Scene data.
  Engine::Animator* GetAnimator() const { return _animator.Get(); }
  void SetAnimator(Engine::Animator* animator) { _animator = animator; }
  void SetParticles(Engine::ParticleSystem* length, Engine::ParticleSystem* scale,
                    Engine::ParticleSystem* income) {
    _lengthParticle = length;
    _scaleParticle = scale;
    _incomeParticle = income;
  }

  void PlayThrow() { SwitchAnimationState(ThrowTrigger); }
  void PlayPunch() { SwitchAnimationState(PunchTrigger); }
  // Clears the upgrade triggers if they are still pending.
  void ResetUpdateTriggers();
  // Puts the animator's object back to local (0, 0, 0), undoing any drift of the model.
  void ResetModelPosition();

  // The last trigger set through SwitchAnimationState (empty before the first).
  const std::string& CurrentState() const { return _currentState; }
  size_t SenderCount() const { return _senderConnections.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Sets the trigger unless it is the last one set this way, so it is never set twice in a row.
  void SwitchAnimationState(std::string_view trigger);
  Engine::Animator* Animator();

  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::ParticleSystem> _lengthParticle;
  Engine::Ref<Engine::ParticleSystem> _scaleParticle;
  Engine::Ref<Engine::ParticleSystem> _incomeParticle;
  std::string _currentState;
  std::vector<Engine::Connection> _senderConnections;
  std::vector<Engine::Connection> _connections;
};

}  // namespace CpiTemplate::Game::Scripts::Player
