/*
 * Stores keys in time order and samples the curve between them. The constructor also goes through
 * AddKey, so unsorted input ends up sorted and Evaluate can rely on binary search.
 */
#include "engine/anim/Vector3Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"

namespace Engine {

Vector3Curve::Vector3Curve(std::vector<Vector3Key> keys, CurveInterpolation interpolation)
    : _interpolation(interpolation) {
  for (const Vector3Key& key : keys) AddKey(key.time, key.value);
}

bool Vector3Curve::AddKey(float time, Vector3 value) {
  if (!std::isfinite(time) || !std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
    Debug::LogError("Vector3Curve: refused a non-finite key");
    return false;
  }
  // upper_bound finds the first strictly later key, which places a key with an equal time after
  // those already there.
  auto at = std::upper_bound(_keys.begin(), _keys.end(), time,
                             [](float t, const Vector3Key& key) { return t < key.time; });
  _keys.insert(at, Vector3Key{time, value});
  return true;
}

Vector3 Vector3Curve::Evaluate(float time) const {
  if (_keys.empty()) return Vector3::Zero();
  if (!(time > _keys.front().time)) return _keys.front().value;  // also catches NaN
  if (time >= _keys.back().time) return _keys.back().value;
  // The two early returns leave time strictly inside the key range, so next is neither begin nor
  // end and both neighbours exist.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Vector3Key& key) { return t < key.time; });
  const Vector3Key& b = *next;
  const Vector3Key& a = *(next - 1);
  float span = b.time - a.time;
  float t = span > 0.0f ? (time - a.time) / span : 1.0f;
  switch (_interpolation) {
    case CurveInterpolation::Constant:
      return a.value;
    case CurveInterpolation::Smooth:
      // Smoothstep: t = 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 stay put.
      t = t * t * (3.0f - 2.0f * t);
      break;
    case CurveInterpolation::Linear:
      break;
  }
  return Vector3::LerpUnclamped(a.value, b.value, t);
}

}  // namespace Engine
