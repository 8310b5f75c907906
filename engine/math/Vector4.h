/*
 * Provides a four-float value type in which w is an ordinary component: it counts in lengths, dot
 * products, comparison and clamping like the other three. Building one from a smaller vector fills
 * the missing components with 0 unless w is given, and converting down to Vector3 drops w.
 * Normalized and Project return zero when the vector they would divide by is too short. Only text
 * output is defined out of line.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/math/ComponentIndex.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Leaves w at 0, not 1, and also accepts a braced triple because it isn't explicit.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // w = 0.
  explicit constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
  // z = w = 0.
  explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

  static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Vector4 PositiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  }
  static constexpr Vector4 NegativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity,
            Mathf::NegativeInfinity};
  }

  // Throws std::out_of_range for an index outside 0..3.
  constexpr float& operator[](int i) {
    return ComponentIndex::At(i, "Vector4 index out of range", x, y, z, w);
  }
  constexpr float operator[](int i) const {
    return ComponentIndex::At(i, "Vector4 index out of range", x, y, z, w);
  }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  inline Vector4 Normalized() const;
  void Normalize() { *this = Normalized(); }
  bool IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
  }

  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float d) {
    x *= d;
    y *= d;
    z *= d;
    w *= d;
    return *this;
  }
  constexpr Vector4& operator/=(float d) {
    x /= d;
    y /= d;
    z /= d;
    w /= d;
    return *this;
  }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    return d.Magnitude();
  }
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    // For finite inputs t = 0 gives a exactly, while at t = 1 rounding can leave the result
    // slightly off b.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    // Keeps the result between a and b: t = 3 acts as 1 and t = -2 as 0.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 d{target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w};
    float sqDist = d.SqrMagnitude();
    // The first test avoids dividing by zero; the sign check sends negative steps to the code
    // below, which moves away from target. Arrival returns target itself, so repeated calls settle
    // exactly.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    // From zero to (0,0,6,8) with a step of 5, f is 0.5 and the result is (0,0,3,4).
    float f = maxDistanceDelta / std::sqrt(sqDist);
    return {current.x + d.x * f, current.y + d.y * f, current.z + d.z * f, current.w + d.w * f};
  }
  static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
    float sqrMag = Dot(b, b);
    if (sqrMag < Mathf::Epsilon) return Zero();
    // b needn't be unit length: (1,2,3,4) onto (0,0,0,2) gives d = 8 / 4 = 2 and (0,0,0,4).
    float d = Dot(a, b) / sqrMag;
    return {b.x * d, b.y * d, b.z * d, b.w * d};
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    // Each component is picked on its own, so the result can mix both inputs.
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  static Vector4 ClampMagnitude(const Vector4& v, float maxLength) {
    float sqrMag = v.SqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
      // (2,2,2,2) limited to 2 has length 4, so f is 0.5 and the result is (1,1,1,1).
      float f = maxLength / std::sqrt(sqrMag);
      return {v.x * f, v.y * f, v.z * f, v.w * f};
    }
    return v;
  }
  static Vector4 Normalize(const Vector4& v) { return v.Normalized(); }

  std::string ToString() const;
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) {
  return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
  return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
  return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(const Vector4& a, float d) {
  // No zero check: dividing by 0 gives infinities or NaN.
  return {a.x / d, a.y / d, a.z / d, a.w / d};
}

// Approximate: equal when closer than 1e-5.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  // A difference of 0.001 in w alone makes 1e-6, well above the limit, so the vectors differ.
  return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
  return !(a == b);
}

inline Vector4 Vector4::Normalized() const {
  float mag = Magnitude();
  // Divides by the length, not by w: (0,0,3,4) becomes (0,0,0.6,0.8).
  if (mag > 1e-5f) return {x / mag, y / mag, z / mag, w / mag};
  // Also reached when a component is NaN, since the comparison is then false.
  return Zero();
}

// w is dropped, not divided by: (2,4,6,2) becomes (2,4,6). Defined here because Vector4 must be
// complete first.
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace Engine
