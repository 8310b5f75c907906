#pragma once

#include <cmath>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// 4x4 float matrix, column-major: m[col * 4 + row], the layout GL uniforms take as is. Column vectors:
// `a * b` applies b first; translation lives in column 3.
//
// Clip space: our view space is the camera's local space (left-handed, +X right, +Y up, looking down +Z),
// and GL's normalized device space is left-handed with the same axes. So Perspective() and Ortho() map
// view +Z straight into NDC depth (near -> -1, far -> +1) with no axis flip; the view matrix is simply the
// inverse of the camera's local-to-world matrix (see LookAt).
struct Matrix4x4 {
  float m[16] = {0.0f};

  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  constexpr Vector4 GetColumn(int col) const {
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
  }
  constexpr void SetColumn(int col, const Vector4& v) {
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
  }
  constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
  constexpr void SetRow(int row, const Vector4& v) {
    m[row] = v.x;
    m[4 + row] = v.y;
    m[8 + row] = v.z;
    m[12 + row] = v.w;
  }

  // Translation, then rotation, then scale applied to a point: T * R * S.
  static constexpr Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r.m[0] = (1.0f - (yy + zz)) * s.x;
    r.m[1] = (xy + wz) * s.x;
    r.m[2] = (xz - wy) * s.x;
    r.m[4] = (xy - wz) * s.y;
    r.m[5] = (1.0f - (xx + zz)) * s.y;
    r.m[6] = (yz + wx) * s.y;
    r.m[8] = (xz + wy) * s.z;
    r.m[9] = (yz - wx) * s.z;
    r.m[10] = (1.0f - (xx + yy)) * s.z;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1.0f;
    return r;
  }
  static constexpr Matrix4x4 Translate(const Vector3& v) {
    return TRS(v, Quaternion::Identity(), Vector3::One());
  }
  static constexpr Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::Zero(), q, Vector3::One()); }
  static constexpr Matrix4x4 Scale(const Vector3& v) {
    return TRS(Vector3::Zero(), Quaternion::Identity(), v);
  }

  // GL-style perspective for a view space looking down +Z: depth maps near -> -1, far -> +1, and clip w is
  // the view-space z. Invalid arguments (zero fov, aspect or depth range) give the identity.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  // Orthographic box to the [-1, 1] cube; view z = near maps to -1 and far to +1. Empty ranges give the
  // identity.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The camera's local-to-world matrix at `eye` looking at `target` (LookRotation of target - eye with `up`).
  // Its inverse is the view matrix.
  static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

  // The general inverse. A singular matrix gives the zero matrix and *ok = false.
  Matrix4x4 Inverse(bool* ok = nullptr) const;
  std::optional<Matrix4x4> TryInverse() const;
  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
  }
  float Determinant() const;

  // Full projective transform, divided by the resulting w (left as is when w is 0).
  constexpr Vector3 MultiplyPoint(const Vector3& p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w == 0.0f) return {x, y, z};
    float inv = 1.0f / w;
    return {x * inv, y * inv, z * inv};
  }
  // Affine transform (ignores the projective row): the fast path for TRS matrices.
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction: no translation.
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Rotation of the upper 3x3 with scale (and shear) removed; identity if degenerate.
  Quaternion Rotation() const;
  // Column lengths; x is negative when the matrix mirrors, which keeps TRS(GetPosition(), Rotation(),
  // LossyScale()) equal to an unsheared matrix.
  Vector3 LossyScale() const;

  bool IsFinite() const {
    for (float v : m)
      if (!std::isfinite(v)) return false;
    return true;
  }
  bool IsIdentity() const;

  std::string ToString() const;
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                         a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
    }
  }
  return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Approximate, column by column like Vector4 ==.
constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  return true;
}
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace Engine
