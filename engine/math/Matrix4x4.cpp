/*
 * Builds projection and look-at matrices, inverts matrices, and recovers rotation and scale from
 * them. Elements are stored column by column, so row r of column c is m[4 * c + r], and
 * translation sits in the last column. Determinant and Inverse share the 2x2 minors gathered by
 * Minors. Degenerate projections fall back to identity, while a failed inverse gives zero and a
 * false flag, which TryInverse turns into nullopt.
 */
#include "engine/math/Matrix4x4.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  float tanHalf = std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  // Written as !(tanHalf > 0) so that NaN is caught too; the other tests keep the divisions below
  // from using a zero aspect or depth.
  if (!(tanHalf > 0.0f) || !std::isfinite(tanHalf) || aspect == 0.0f || !std::isfinite(aspect) ||
      zNear == zFar) {
    return Identity();
  }
  float cot = 1.0f / tanHalf;
  float depth = zFar - zNear;
  Matrix4x4 r;
  r(0, 0) = cot / aspect;
  r(1, 1) = cot;
  // After the divide by w, zNear lands on -1 and zFar on 1. For 1 and 3 the terms are 2 and -3: z
  // = 1 gives -1 / 1, z = 3 gives 3 / 3.
  r(2, 2) = (zFar + zNear) / depth;
  r(2, 3) = -2.0f * zFar * zNear / depth;
  r(3, 2) = 1.0f;  // clip w = view z (positive in front of the camera)
  return r;
}

// Scales and shifts each axis of the box to [-1, 1]: left 0 and right 10 give scale 0.2 and offset
// -1, so 10 maps to 1. A box with no extent on some axis would divide by zero, hence the identity.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  if (left == right || bottom == top || zNear == zFar) return Identity();
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  r(3, 3) = 1.0f;
  return r;
}

// Gives the pose of something at eye facing target, not its inverse, the world-to-view transform.
Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
  return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

namespace {

// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), from which the determinant
// and the inverse are built (Laplace expansion along the two row pairs).
struct Minors {
  // Both arrays list the column pairs in the order 01, 02, 03, 12, 13, 23. Determinant and Inverse
  // index by that order, so it must not change.
  explicit Minors(const Matrix4x4& a)
      : s{a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1), a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2),
          a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3), a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2),
          a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3), a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3)},
        c{a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1), a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2),
          a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3), a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2),
          a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3), a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3)} {}

  // Each minor is multiplied by the one on the complementary columns, such as s[0] (01) with c[5]
  // (23).
  float Determinant() const {
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }

  float s[6];
  float c[6];
};

}  // namespace

// Divides the adjugate by the determinant. ok may be null; otherwise it is set on every path.
Matrix4x4 Matrix4x4::Inverse(bool* ok) const {
  const Matrix4x4& a = *this;
  const Minors m(a);
  const float s0 = m.s[0], s1 = m.s[1], s2 = m.s[2], s3 = m.s[3], s4 = m.s[4], s5 = m.s[5];
  const float c0 = m.c[0], c1 = m.c[1], c2 = m.c[2], c3 = m.c[3], c4 = m.c[4], c5 = m.c[5];
  const float det = m.Determinant();
  float invDet = 1.0f / det;
  // The reciprocal test also rejects a NaN determinant and one so small that 1 / det overflows.
  if (det == 0.0f || !std::isfinite(invDet)) {
    if (ok) *ok = false;
    return Zero();
  }
  Matrix4x4 r;
  // The first two columns use the bottom-row minors, the last two the top-row ones. For a scale of
  // 2 on x, y and z, c5 is 2 and det 8, so this entry is 2 * 2 / 8 = 0.5.
  r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * invDet;
  r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * invDet;
  r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * invDet;
  r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * invDet;
  r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * invDet;
  r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * invDet;
  r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * invDet;
  r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * invDet;
  r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * invDet;
  r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * invDet;
  r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * invDet;
  r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * invDet;
  r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * invDet;
  r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * invDet;
  r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * invDet;
  r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * invDet;
  // Products above can still overflow when the determinant itself is usable.
  if (!r.IsFinite()) {
    if (ok) *ok = false;
    return Zero();
  }
  if (ok) *ok = true;
  return r;
}

std::optional<Matrix4x4> Matrix4x4::TryInverse() const {
  bool ok = false;
  Matrix4x4 r = Inverse(&ok);
  if (!ok) return std::nullopt;
  return r;
}

float Matrix4x4::Determinant() const {
  return Minors(*this).Determinant();
}

Quaternion Matrix4x4::Rotation() const {
  Vector3 c0{m[0], m[1], m[2]};
  Vector3 c1{m[4], m[5], m[6]};
  Vector3 c2{m[8], m[9], m[10]};
  // A zero scale on one axis loses that column; rebuild it from the other two.
  Vector3 forward = c2.SqrMagnitude() > 1e-12f ? c2 : Vector3::Cross(c0, c1);
  // Needs forward settled first, since z cross x rebuilds y. The limit applies to squared length,
  // so it means a column length of 1e-6.
  Vector3 up = c1.SqrMagnitude() > 1e-12f ? c1 : Vector3::Cross(forward, c0);
  return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::LossyScale() const {
  Vector3 c0{m[0], m[1], m[2]};
  Vector3 c1{m[4], m[5], m[6]};
  Vector3 c2{m[8], m[9], m[10]};
  float sx = c0.Magnitude();
  // Lengths carry no sign, so a mirrored basis shows only in the triple product. Which axis was
  // flipped cannot be told, and x takes the sign: a scale of (1, -1, 1) reads back as (-1, 1, 1).
  if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) sx = -sx;
  return {sx, c1.Magnitude(), c2.Magnitude()};
}

bool Matrix4x4::IsIdentity() const {
  Matrix4x4 id = Identity();
  // Exact comparison, so rounding residue from a multiplication is enough to return false.
  for (int i = 0; i < 16; ++i)
    if (m[i] != id.m[i]) return false;
  return true;
}

std::string Matrix4x4::ToString() const {
  std::string out;
  for (int row = 0; row < 4; ++row) {
    // Steps of 4 gather one row from the column-wise storage.
    out += detail::FormatComponents({m[row], m[4 + row], m[8 + row], m[12 + row]}, 5);
    out += '\n';
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
  return os << m.ToString();
}

}  // namespace Engine
