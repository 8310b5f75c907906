/*
 * Sets a state's speed, keeping the old one if the new value is not finite; zero and negative
 * speeds are accepted.
 */
#include "engine/anim/AnimatorState.h"

#include <cmath>

#include "engine/log/Debug.h"

namespace Engine {

AnimatorState& AnimatorState::SetSpeed(float s) {
  if (std::isfinite(s)) {
    speed = s;
  } else {
    Debug::LogError("AnimatorState '" + name + "': refused a non-finite speed");
  }
  return *this;
}

}  // namespace Engine
