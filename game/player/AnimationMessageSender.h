#pragma once

#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Event.h"
#include "game/player/AnimationMessage.h"

namespace CpiTemplate::Game::Scripts::Player {

// Attached to an animation state (AnimatorState::AddBehaviour<AnimationMessageSender>(messages, enter,
// exit)): sends the enter message when the state is entered, the exit message when it is left, and each
// timed message once per entry when the state's normalized time comes within 0.05 of the message's time
// (repeating ones again on every later pass of a looping state).
class AnimationMessageSender : public Engine::StateMachineBehaviour {
 public:
  static constexpr float TimeWindow = 0.05f;

  AnimationMessageSender() = default;
  explicit AnimationMessageSender(std::vector<Models::AnimationMessage> messages,
                                  std::string enterMessage = {}, std::string exitMessage = {});

  Engine::Event<const std::string&> OnMessage;

  const std::vector<Models::AnimationMessage>& Messages() const { return _messages; }
  // The state's normalized time at the last update, reduced to its fraction once the state has looped.
  float NormalizedTime() const { return _normalizedTime; }

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorState& state) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorState& state,
                     float normalizedTime) override;
  void OnStateExit(Engine::Animator& animator, const Engine::AnimatorState& state) override;

 private:
  void Send(const std::string& message);

  std::vector<Models::AnimationMessage> _messages;
  std::string _enterMessage;
  std::string _exitMessage;
  float _normalizedTime = 0.0f;
};

}  // namespace CpiTemplate::Game::Scripts::Player
