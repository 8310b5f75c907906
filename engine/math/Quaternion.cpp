#include "engine/math/Quaternion.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

namespace {

// Some unit vector orthogonal to the unit vector n.
Vector3 AnyOrthogonal(const Vector3& n) {
  Vector3 c = Vector3::Cross(n, Vector3::Right());
  if (c.SqrMagnitude() < 1e-6f) c = Vector3::Cross(n, Vector3::Up());
  return c.Normalized();
}

// Half angle in radians of an angle in degrees, reduced first so large angles keep their precision.
float HalfAngleRad(float deg) {
  return std::fmod(deg, 360.0f) * (Mathf::Deg2Rad * 0.5f);
}

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // a tiny negative angle rounds up to 360 above
  return r == 0.0f ? 0.0f : r;   // no -0
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = HalfAngleRad(xDeg), hy = HalfAngleRad(yDeg), hz = HalfAngleRad(zDeg);
  float sx = std::sin(hx), cx = std::cos(hx);
  float sy = std::sin(hy), cy = std::cos(hy);
  float sz = std::sin(hz), cz = std::cos(hz);
  // Expanded AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
  return {cy * sx * cz + cx * sy * sz, cx * sy * cz - cy * sx * sz, cx * cy * sz - sx * sy * cz,
          cx * cy * cz + sx * sy * sz};
}

Vector3 Quaternion::EulerAngles() const {
  Quaternion q = Normalize(*this);
  // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // -sin(x)
  float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    ex = sinX > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  } else {
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);         // sin(y) cos(x)
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);  // cos(y) cos(x)
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);         // cos(x) sin(z)
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);  // cos(x) cos(z)
    ex = std::atan2(sinX, std::sqrt(m10 * m10 + m11 * m11));
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  float h = HalfAngleRad(angleDeg);
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 right = Vector3::Cross(up.Normalized(), f);
  // Up along forward (or zero): no plane to take the roll from, so take the shortest turn.
  if (right.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::Forward(), f);
  right.Normalize();
  Vector3 u = Vector3::Cross(f, right);
  return FromBasis(right, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.Normalized();
  Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half a turn about any perpendicular axis.
    Vector3 axis = AnyOrthogonal(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  // Columns of the rotation matrix are right, up, forward: m(row, col).
  float m00 = right.x, m10 = right.y, m20 = right.z;
  float m01 = up.x, m11 = up.y, m21 = up.z;
  float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  // s is zero only for a degenerate (non-rotation) basis; Normalize turns the resulting junk into identity.
  if (!q.IsFinite()) return Identity();
  return Normalize(q);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosTheta = Dot(a, b);
  Quaternion end = b;
  if (cosTheta < 0.0f) {
    // q and -q are the same rotation: go the short way.
    cosTheta = -cosTheta;
    end = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa, wb;
  if (cosTheta > 0.9995f) {
    // Nearly the same rotation: sin(theta) is too small to divide by, and a straight blend is as good.
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Normalize(
      {a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

std::string Quaternion::ToString() const {
  return detail::FormatComponents({x, y, z, w}, 5);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << detail::FormatComponents({q.x, q.y, q.z, q.w}, 6);
}

}  // namespace Engine
