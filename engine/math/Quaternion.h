#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/math/ComponentIndex.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Unit quaternion rotation (Hamilton product; `a * b` applies b first, then a). Angles are degrees; in our
// left-handed frame a positive angle turns clockwise seen from the tip of the axis (left-hand rule):
// AngleAxis(90, Up) * Forward == Right.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // The default is the identity rotation, so a default-constructed rotation never scales things to zero.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Throws std::out_of_range for an index outside 0..3.
  constexpr float& operator[](int i) {
    return ComponentIndex::At(i, "Quaternion index out of range", x, y, z, w);
  }
  constexpr float operator[](int i) const {
    return ComponentIndex::At(i, "Quaternion index out of range", x, y, z, w);
  }

  // Rotation by z degrees about Z, then x about X, then y about Y (all about the fixed axes).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Angles that Euler() maps back to this rotation, each in [0, 360).
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }

  // A zero axis gives the identity.
  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible. A zero forward
  // gives the identity; a forward parallel to up still gives the shortest turn from Forward to forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  // Shortest rotation turning the direction `from` into `to`; identity when either is zero.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // Rotation of the orthonormal basis (right, up, forward) = the columns of a rotation matrix.
  static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Conjugate scaled by the inverse squared norm; the identity for a zero quaternion.
  static Quaternion Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (!(n > 1e-30f)) return Identity();
    float inv = 1.0f / n;
    return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
  }
  // Unit length; the identity for a (nearly) zero quaternion.
  static Quaternion Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon || !std::isfinite(mag)) return Identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
  }
  Quaternion Normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  // Angle in degrees between two rotations, in [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b) {
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
  }

  // Spherical interpolation along the shortest arc. Slerp clamps t to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalized linear interpolation along the shortest arc (cheaper, non-constant speed).
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                 a.w + (sign * b.w - a.w) * t};
    return Normalize(r);
  }
  // Turns from towards to by at most maxDegreesDelta (a negative delta turns away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
  }

  bool IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
  }

  std::string ToString() const;
};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q assumed unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
  return a = a * b;
}

// Approximate: the same rotation within about 0.16 degrees. q and -q are the same rotation and compare equal.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace Engine
