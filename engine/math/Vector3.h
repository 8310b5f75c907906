/*
 * Provides a three-float value type: component-wise arithmetic, plus geometry built on Dot, Cross
 * and SqrMagnitude. Small operations are inline, while Slerp, SmoothDamp, OrthoNormalize and text
 * output are defined out of line. Inputs too short to carry a direction lead to fixed results:
 * Normalized and Project return zero, Angle returns 0, and ProjectOnPlane returns its vector
 * unchanged. The conversion from Vector4 is only declared here, so using it needs that type's
 * header.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/math/ComponentIndex.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Vector4.h includes this header, so the name is all that can be declared here without a cycle.
struct Vector4;

// Left-handed: +X right, +Y up, +Z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Being non-explicit, this lets a braced pair such as {1.0f, 2.0f} convert to a Vector3 with z =
  // 0.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // z = 0.
  explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
  // Drops w. Defined in Vector4.h.
  explicit constexpr Vector3(const Vector4& v);

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector3 NegativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // Throws std::out_of_range for an index outside 0..2.
  constexpr float& operator[](int i) { return ComponentIndex::At(i, "Vector3 index out of range", x, y, z); }
  constexpr float operator[](int i) const {
    return ComponentIndex::At(i, "Vector3 index out of range", x, y, z);
  }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  inline Vector3 Normalized() const;
  void Normalize() { *this = Normalized(); }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float d) {
    x *= d;
    y *= d;
    z *= d;
    return *this;
  }
  constexpr Vector3& operator/=(float d) {
    x /= d;
    y /= d;
    z /= d;
    return *this;
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Standard component formula; in our left-handed frame Cross(Up, Forward) = Right.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // Swapping a and b flips the sign, so argument order matters to SignedAngle; parallel inputs
    // give zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    // No clamp: going from 10 to 20 on an axis, t = 1.5 gives 25 and t = -1 gives 0.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
    float sqDist = dx * dx + dy * dy + dz * dz;
    // Without the sign check, a step of -5 towards a point 2 away would pass as 4 <= 25 and jump
    // to the target; with it, the code below moves 5 away. The sqDist test keeps dist from being
    // zero.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    float dist = std::sqrt(sqDist);
    return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta,
            current.z + dz / dist * maxDistanceDelta};
  }
  // Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Without the clamp, a cosine rounded to just above 1 would make std::acos return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
  }
  // Angle between from and to, positive when the turn is a positive rotation about `axis` (the way
  // Quaternion::AngleAxis turns: Forward to Right about Up is +90).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // axis decides only the sign, not the size; the angle isn't measured in the plane across axis.
    // Forward to Right has the cross product Up, so axis Down gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
  static constexpr Vector3 Project(const Vector3& vector, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return Zero();
    // onNormal may be non-unit, since its squared length divides out: (1,6,2) onto (0,3,0) gives d
    // = 18 / 9 = 2 and (0,6,0).
    float d = Dot(vector, onNormal) / sqrMag;
    return {onNormal.x * d, onNormal.y * d, onNormal.z * d};
  }
  static constexpr Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) return vector;
    float d = Dot(vector, planeNormal) / sqrMag;
    // Removes the part along the normal: (1,2,3) against (0,2,0) has d = 1 and leaves (1,0,3).
    return {vector.x - planeNormal.x * d, vector.y - planeNormal.y * d, vector.z - planeNormal.z * d};
  }
  static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // Expects a unit inNormal: (0,-2,1) off Up gives f = 4 and (0,2,1).
    float f = -2.0f * Dot(inNormal, inDirection);
    return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y, f * inNormal.z + inDirection.z};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    // Chosen per axis, so the result may match neither input: (1,5,0) and (2,3,4) give (1,3,0).
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sqrMag = v.SqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
      float f = maxLength / std::sqrt(sqrMag);
      return {v.x * f, v.y * f, v.z * f};
    }
    return v;
  }
  static Vector3 Normalize(const Vector3& v) { return v.Normalized(); }

  // Interpolates the direction by angle and the length linearly. t clamped to [0, 1].
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  // t past 1 keeps turning: Forward to Right at t = 2 ends at Back.
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // velocity is both input and output; the caller keeps one per smoothed value between steps.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  // Makes `normal` unit length and `tangent` unit length and orthogonal to it.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);

  std::string ToString() const;
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) {
  return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
  return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
  return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(const Vector3& a, float d) {
  return {a.x / d, a.y / d, a.z / d};
}

// Approximate: equal when closer than 1e-5.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  // Squares are compared, so 1e-10 stands for a distance of 1e-5; a NaN component makes a vector
  // unequal even to itself.
  return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
  return !(a == b);
}

inline Vector3 Vector3::Normalized() const {
  float mag = Magnitude();
  // A zero result means no usable direction; OrthoNormalize, for one, tests for it and substitutes
  // another vector.
  if (mag > 1e-5f) return {x / mag, y / mag, z / mag};
  return Zero();
}

// Placed here because the members of Vector3 can be read only once its definition is complete.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace Engine
