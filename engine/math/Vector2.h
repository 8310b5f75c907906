/*
 * Provides a two-float value type whose arithmetic works component by component and whose geometry
 * builds on Dot and SqrMagnitude. Vectors too short to give a direction produce a fixed result
 * instead of a division: Normalized and Project give zero, Angle gives 0. Comparison is
 * approximate, so code that needs exact equality must compare x and y itself.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/math/ComponentIndex.h"
#include "engine/math/Mathf.h"

namespace Engine {

// Vector3.h includes this header and supplies the constructor body; including it back would form a
// cycle.
struct Vector3;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z. Defined in Vector3.h.
  explicit constexpr Vector2(const Vector3& v);

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector2 NegativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

  // Throws std::out_of_range for an index other than 0 or 1.
  constexpr float& operator[](int i) { return ComponentIndex::At(i, "Vector2 index out of range", x, y); }
  constexpr float operator[](int i) const {
    return ComponentIndex::At(i, "Vector2 index out of range", x, y);
  }

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  inline Vector2 Normalized() const;
  void Normalize() { *this = Normalized(); }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }

  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float d) {
    x *= d;
    y *= d;
    return *this;
  }
  constexpr Vector2& operator/=(float d) {
    x /= d;
    y /= d;
    return *this;
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  // With t outside 0..1 the result runs past the ends: from (0,0) to (2,4), t = 1.5 gives (3,6).
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    float dx = target.x - current.x, dy = target.y - current.y;
    float sqDist = dx * dx + dy * dy;
    // The sign check matters because squaring hides it: a negative step has to reach the code
    // below, where it moves away from the target. The zero test prevents 0 / 0.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    float dist = std::sqrt(sqDist);
    // From (0,0) to (3,4) with a step of 2, dist is 5 and the result is (1.2,1.6).
    return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
  }
  // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, for which std::acos returns NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
  }
  // Positive when the shortest turn from `from` to `to` is counter-clockwise.
  static float SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product supplies only the sign: (1,0) to (0,1) gives 1, hence +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
    // inNormal must be unit length, as nothing here divides by its length: (1,-1) off (0,1) gives
    // f = 2 and (1,1).
    float f = -2.0f * Dot(inNormal, inDirection);
    return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
  }
  static constexpr Vector2 Project(Vector2 vector, Vector2 onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return Zero();
    // Dividing by the squared length lets onNormal be non-unit: (3,4) onto (2,0) gives d = 1.5 and
    // (3,0).
    float d = Dot(vector, onNormal) / sqrMag;
    return {onNormal.x * d, onNormal.y * d};
  }
  static constexpr Vector2 ProjectOnPlane(Vector2 vector, Vector2 planeNormal) {
    // A near-zero normal projects to zero, so vector then comes back unchanged.
    Vector2 p = Project(vector, planeNormal);
    return {vector.x - p.x, vector.y - p.y};
  }
  // Rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float sqrMag = v.SqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
      // sqrMag exceeds a square here, so the root is above zero; (3,4) limited to 2.5 gives f =
      // 0.5 and (1.5,2).
      float f = maxLength / std::sqrt(sqrMag);
      return {v.x * f, v.y * f};
    }
    return v;
  }
  static Vector2 Normalize(Vector2 v) { return v.Normalized(); }
  // velocity is read and rewritten, so keep the same variable from step to step; an infinite
  // maxSpeed disables the clamp.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  std::string ToString() const;
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a) {
  return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float d) {
  return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, Vector2 a) {
  return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(Vector2 a, float d) {
  return {a.x / d, a.y / d};
}
// Component-wise, as 2D code (UI sizes, texture scales) commonly uses it.
constexpr Vector2 operator*(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(Vector2 a, Vector2 b) {
  return {a.x / b.x, a.y / b.y};
}

// Approximate: equal when closer than 1e-5.
constexpr bool operator==(Vector2 a, Vector2 b) {
  // Not transitive: two vectors can each equal a third yet differ from each other, so don't build
  // hashing or ordered keys on it.
  return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
  return !(a == b);
}

inline Vector2 Vector2::Normalized() const {
  float mag = Magnitude();
  // The test is also false for NaN, so such a vector yields zero too.
  if (mag > 1e-5f) return {x / mag, y / mag};
  return Zero();
}

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace Engine
