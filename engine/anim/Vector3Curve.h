#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

enum class CurveInterpolation {
  Linear,    // straight lines between keys
  Smooth,    // ease in and out of every key (smoothstep), so motion starts and stops gently
  Constant,  // holds each key's value until the next key
};

struct Vector3Key {
  float time = 0.0f;  // normalized time in the clip, usually 0 to 1
  Vector3 value;
};

// A keyframed Vector3 over normalized time. Before the first key the first value holds, after the
// last key the last; an empty curve reads zero.
class Vector3Curve {
 public:
  Vector3Curve() = default;
  explicit Vector3Curve(std::vector<Vector3Key> keys,
                        CurveInterpolation interpolation = CurveInterpolation::Linear);

  // Keeps the keys sorted by time (a key at an existing time goes after it); a non-finite key is
  // refused with an error, so no NaN reaches a transform.
  bool AddKey(float time, Vector3 value);
  const std::vector<Vector3Key>& Keys() const { return _keys; }
  CurveInterpolation Interpolation() const { return _interpolation; }
  void SetInterpolation(CurveInterpolation interpolation) { _interpolation = interpolation; }

  Vector3 Evaluate(float time) const;

 private:
  std::vector<Vector3Key> _keys;
  CurveInterpolation _interpolation = CurveInterpolation::Linear;
};

}  // namespace Engine
