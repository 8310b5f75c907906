/*
 * Implements the Vector3 operations that need several steps: turning one direction into another,
 * damped motion, building a perpendicular pair, and text output. AnyOrthogonalTo supplies an axis
 * to SlerpUnclamped and OrthoNormalize where the inputs leave the choice open.
 */
#include "engine/math/Vector3.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

namespace {

// Some unit vector orthogonal to the unit vector n.
Vector3 AnyOrthogonalTo(const Vector3& n) {
  Vector3 c = Vector3::Cross(n, Vector3::Right());
  // The cross product with Right vanishes when n runs along x; Up can't be parallel to it as well.
  if (c.SqrMagnitude() < 1e-6f) c = Vector3::Cross(n, Vector3::Up());
  return c.Normalized();
}

}  // namespace

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float ma = a.Magnitude();
  float mb = b.Magnitude();
  // Without a direction on one side there is nothing to turn: blend linearly.
  if (ma <= 1e-5f || mb <= 1e-5f) return LerpUnclamped(a, b, t);
  Vector3 da = a / ma;
  Vector3 db = b / mb;
  // Length is blended apart from direction: Right * 2 to Up * 4 at t = 0.5 gives length 3, turned
  // 45 degrees.
  float length = ma + (mb - ma) * t;
  float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
  Vector3 dir;
  // For nearly equal directions the perpendicular part is too small to normalize reliably.
  if (dot > 0.9999995f) {
    dir = LerpUnclamped(da, db, t).Normalized();
    if (dir == Zero()) dir = da;
  } else {
    // Opposite directions define no turning plane, so some perpendicular is picked; otherwise
    // subtracting da * dot leaves the part of db at right angles to da.
    Vector3 perp = dot < -0.9999995f ? AnyOrthogonalTo(da) : (db - da * dot).Normalized();
    float theta = std::acos(dot) * t;
    dir = da * std::cos(theta) + perp * std::sin(theta);
  }
  return dir * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - targetIn;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  // When change was clamped, this is a nearer goal on the same line; the overshoot test uses
  // targetIn.
  Vector3 target = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;
  // Never overshoot the target.
  if (Dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    velocity = Zero();
  }
  return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = normal.Normalized();
  if (normal == Zero()) normal = Forward();
  // Runs once normal is final. A tangent parallel to it shrinks to zero and is replaced below.
  tangent = (tangent - Project(tangent, normal)).Normalized();
  if (tangent == Zero()) tangent = AnyOrthogonalTo(normal);
}

std::string Vector3::ToString() const {
  return detail::FormatComponents({x, y, z}, 2);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << detail::FormatComponents({v.x, v.y, v.z}, 5);
}

}  // namespace Engine
