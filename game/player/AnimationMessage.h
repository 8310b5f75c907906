#pragma once

#include <string>
#include <utility>

namespace CpiTemplate::Game::Scripts::Models {

// One timed message of an animation state: sent when the state's normalized time comes within 0.05 of
// Time; Repeat sends it again on every later pass of a looping state.
struct AnimationMessage {
  std::string Message;
  float Time = 0.0f;
  bool Repeat = false;

  AnimationMessage() = default;
  AnimationMessage(std::string message, float time, bool repeat = false)
      : Message(std::move(message)), Time(time), Repeat(repeat) {}

  // Run-time flag: already sent in this pass.
  bool Invoked() const { return _invoked; }
  void SetInvoked(bool invoked) { _invoked = invoked; }

 private:
  bool _invoked = false;
};

}  // namespace CpiTemplate::Game::Scripts::Models
