/*
 * Holds the out-of-line parts of Vector2: critically damped smoothing, whose speed lives in the
 * caller's velocity between calls, and text output through FormatComponents.
 */
#include "engine/math/Vector2.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Written negated so a NaN step also returns here, leaving velocity untouched.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x, the decay over this step.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector2 change = current - target;
  Vector2 originalTo = target;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  // Rebased on the clamped distance; the overshoot test below still needs the real target in
  // originalTo.
  target = current - change;
  Vector2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vector2 output = target + (change + temp) * exp;
  // Never overshoot the target.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = Zero();
  }
  return output;
}

std::string Vector2::ToString() const {
  return detail::FormatComponents({x, y}, 2);
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << detail::FormatComponents({v.x, v.y}, 5);
}

}  // namespace Engine
