#pragma once

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// What a tween needs to know about a value type. Interpolation is unclamped (Back and Elastic swing
// past the ends) and exact at t = 1, so a finished tween holds precisely its end value.
//   Lerp(a, b, t), Offset(a, by) (the end of a relative tween), Change(a, b) (b - a),
//   Repeat(start, change, n) (start of loop n of an incremental tween), Distance(a, b) (speed-based
//   tweens), Snap(v) (whole units). Additive types can loop incrementally.
template <class V>
struct TweenValue;

// Vector-like types with +, -, scalar * and LerpUnclamped/Distance statics.
template <class V>
struct VectorTweenValue {
  static constexpr bool Additive = true;
  static V Lerp(const V& a, const V& b, float t) { return t == 1.0f ? b : V::LerpUnclamped(a, b, t); }
  static V Offset(const V& a, const V& by) { return a + by; }
  static V Change(const V& a, const V& b) { return b - a; }
  static V Repeat(const V& start, const V& change, int n) { return start + change * static_cast<float>(n); }
  static float Distance(const V& a, const V& b) { return V::Distance(a, b); }
};

template <>
struct TweenValue<float> {
  static constexpr bool Additive = true;
  static float Lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
  static float Offset(float a, float by) { return a + by; }
  static float Change(float a, float b) { return b - a; }
  static float Repeat(float start, float change, int n) { return start + change * static_cast<float>(n); }
  static float Distance(float a, float b) { return std::fabs(b - a); }
  static float Snap(float v) { return std::nearbyint(v); }
};

// Integers interpolate in double and round half to even, like the counters the UI shows.
template <>
struct TweenValue<int> {
  static constexpr bool Additive = true;
  static int Lerp(int a, int b, float t) {
    if (t == 1.0f) return b;
    double v = std::nearbyint(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
  }
  static int Offset(int a, int by) { return static_cast<int>(static_cast<long long>(a) + by); }
  static int Change(int a, int b) { return static_cast<int>(static_cast<long long>(b) - a); }
  static int Repeat(int start, int change, int n) {
    return static_cast<int>(static_cast<long long>(start) + static_cast<long long>(change) * n);
  }
  static float Distance(int a, int b) { return static_cast<float>(std::fabs(static_cast<double>(b) - a)); }
  static int Snap(int v) { return v; }
};

template <>
struct TweenValue<Vector2> : VectorTweenValue<Vector2> {
  static Vector2 Snap(Vector2 v) { return {std::nearbyint(v.x), std::nearbyint(v.y)}; }
};

template <>
struct TweenValue<Vector3> : VectorTweenValue<Vector3> {
  static Vector3 Snap(const Vector3& v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
  }
};

template <>
struct TweenValue<Vector4> : VectorTweenValue<Vector4> {
  static Vector4 Snap(const Vector4& v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z), std::nearbyint(v.w)};
  }
};

template <>
struct TweenValue<Color> {
  static constexpr bool Additive = true;
  static Color Lerp(const Color& a, const Color& b, float t) {
    return t == 1.0f ? b : Color::LerpUnclamped(a, b, t);
  }
  static Color Offset(const Color& a, const Color& by) { return a + by; }
  static Color Change(const Color& a, const Color& b) { return b - a; }
  static Color Repeat(const Color& start, const Color& change, int n) {
    return start + change * static_cast<float>(n);
  }
  static float Distance(const Color& a, const Color& b) {
    float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
    return std::sqrt(dr * dr + dg * dg + db * db + da * da);
  }
  static Color Snap(const Color& v) { return v; }
};

// Rotations slerp along the shortest arc; a relative rotation is applied after the start rotation
// (in its local frame); distance is the angle in degrees. Not additive: incremental loops restart.
template <>
struct TweenValue<Quaternion> {
  static constexpr bool Additive = false;
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Quaternion::SlerpUnclamped(a, b, t);
  }
  static Quaternion Offset(const Quaternion& a, const Quaternion& by) { return a * by; }
  static Quaternion Change(const Quaternion& a, const Quaternion& b) { return Quaternion::Inverse(a) * b; }
  static Quaternion Repeat(const Quaternion& start, const Quaternion&, int) { return start; }
  static float Distance(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }
  static Quaternion Snap(const Quaternion& v) { return v; }
};

}  // namespace Engine
