#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace CpiTemplate::Game::Scripts::Enemies {

// Drives an enemy's animation state machine by named triggers. A trigger equal to the last one set
// is not set again, so a trigger never fires twice in a row; the controller starts as if "Climb"
// had been set, because the state machine starts in the climb.
class EnemyAnimationController : public Engine::Behaviour {
 public:
  static constexpr std::string_view ClimbTrigger = "Climb";
  static constexpr std::string_view EndClimbTrigger = "EndClimb";
  static constexpr std::string_view RunTrigger = "Run";
  static constexpr std::string_view IdleTrigger = "Idle";
  static constexpr std::string_view PushedBackTrigger = "PushedBack";
  static constexpr std::string_view PushedFallTrigger = "PushedFall";
  static constexpr std::string_view GetUpTrigger = "GetUp";
  static constexpr std::string_view CheerTrigger = "Cheer";

  void PlayClimb() { SwitchAnimationState(ClimbTrigger); }
  void PlayEndClimb() { SwitchAnimationState(EndClimbTrigger); }
  void PlayRun() { SwitchAnimationState(RunTrigger); }
  void PlayIdle() { SwitchAnimationState(IdleTrigger); }
  void PlayPushedBack() { SwitchAnimationState(PushedBackTrigger); }
  void PlayPushedFall() { SwitchAnimationState(PushedFallTrigger); }
  void PlayGetUp() { SwitchAnimationState(GetUpTrigger); }
  void PlayCheer() { SwitchAnimationState(CheerTrigger); }

  // The last trigger set (or "Climb" before any).
  const std::string& CurrentState() const { return _currentState; }
  // Scene data: the animator to drive; when unset it is taken from this object at start, or from
  // the children on first use.
  void SetAnimator(Engine::Animator* animator) { _animator = animator; }
  Engine::Animator* GetAnimator() const { return _animator.Get(); }

 protected:
  void Start() override;

 private:
  void SwitchAnimationState(std::string_view trigger);

  Engine::Ref<Engine::Animator> _animator;
  std::string _currentState{ClimbTrigger};
};

}  // namespace CpiTemplate::Game::Scripts::Enemies
