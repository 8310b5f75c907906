#pragma once

#include <string_view>

#include "engine/tween/Ease.h"

namespace Engine {

// Evaluates the built-in easing curves. Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1,
// so a tween always lands on its end values.
class Easing {
 public:
  static constexpr float DefaultOvershoot = 1.70158f;  // Back: how far the curve swings past its ends
  static constexpr float DefaultAmplitude = 1.0f;      // Elastic: height of the swings (at least 1)
  static constexpr float DefaultPeriod = 0.3f;         // Elastic: length of a swing (InOut uses 1.5x)

  static float Evaluate(Ease ease, float t);
  // `overshootOrAmplitude` is the overshoot of Back and the amplitude of Elastic; `period` is Elastic's
  // period. A NaN or non-positive period selects the default.
  static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

  static std::string_view Name(Ease ease);
};

}  // namespace Engine
