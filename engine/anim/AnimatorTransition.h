#pragma once

#include <optional>
#include <string>

namespace Engine {

// A way out of a state (or out of any state). It fires when all its conditions hold: its trigger is
// set (if it names one) and the state's normalized time since entry has reached the exit time (if it
// has one). Transitions switch at once; `duration` is kept as authored data for a later crossfade.
struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::string trigger;
  std::optional<float> exitTime;
  float duration = 0.0f;
  // Only for any-state transitions: whether one may re-enter the state already playing.
  bool canTransitionToSelf = false;
};

}  // namespace Engine
