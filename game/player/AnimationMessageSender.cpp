/*
 * Turns the progress of an animation state into text messages raised through OnMessage. Entering
 * the state re-arms the timed messages, each update sends those whose time is near the state's,
 * and leaving it sends the closing text. The invoked flag on each message carries between updates
 * what has already been sent.
 */
#include "game/player/AnimationMessageSender.h"

#include <cmath>
#include <utility>

namespace CpiTemplate::Game::Scripts::Player {

AnimationMessageSender::AnimationMessageSender(std::vector<Models::AnimationMessage> messages,
                                               std::string enterMessage, std::string exitMessage)
    : _messages(std::move(messages)),
      _enterMessage(std::move(enterMessage)),
      _exitMessage(std::move(exitMessage)) {}

void AnimationMessageSender::Send(const std::string& message) {
  if (OnMessage.HasSubscribers()) OnMessage.Raise(message);
}

void AnimationMessageSender::OnStateEnter(Engine::Animator& /*animator*/,
                                          const Engine::AnimatorState& /*state*/) {
  for (Models::AnimationMessage& message : _messages) message.SetInvoked(false);
  Send(_enterMessage);
}

void AnimationMessageSender::OnStateExit(Engine::Animator& /*animator*/,
                                         const Engine::AnimatorState& /*state*/) {
  Send(_exitMessage);
}

void AnimationMessageSender::OnStateUpdate(Engine::Animator& /*animator*/,
                                           const Engine::AnimatorState& /*state*/, float normalizedTime) {
  _normalizedTime = normalizedTime;
  if (normalizedTime > 1.0f) {
    // The time keeps growing while a state loops, so 2.30 becomes 0.30 and can be compared with
    // message times again.
    _normalizedTime = normalizedTime - std::floor(normalizedTime);
    for (Models::AnimationMessage& message : _messages) {
      if (message.Repeat) message.SetInvoked(false);
    }
  }
  for (size_t i = 0; i < _messages.size(); ++i) {
    // The bound is strict: a message at 0.50 matches a time of 0.53 but not 0.56.
    if (_messages[i].Invoked() || std::fabs(_normalizedTime - _messages[i].Time) >= TimeWindow) continue;
    const std::string text = _messages[i].Message;
    Send(text);
    _messages[i].SetInvoked(true);
  }
}

}  // namespace CpiTemplate::Game::Scripts::Player
