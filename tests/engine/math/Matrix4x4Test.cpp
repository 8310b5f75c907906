/*
 * Pins down the conventions and numerics of Matrix4x4 with GoogleTest: storage order, how
 * transforms compose, inversion, projections, look-at and decomposition. Three of the tests loop
 * over one shared table of constant transforms, so a row added there must suit all three. Expected
 * points are either worked by hand or computed with Quaternion, which means a change in Quaternion
 * can also fail tests here. No mutable state is shared, so the tests can run in any order.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestHelpers.h"

namespace Engine {
namespace {

using testing::Near;
using testing::SameRotation;

// One transform as separate parts; the euler angles are in degrees and go through
// Quaternion::Euler.
struct TrsCase {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// Keep every scale component non-zero: the inverse test expects success for each row. The 0.01 row
// has a determinant of only 1e-6, so an inverse that rejects small determinants too eagerly fails
// on it.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
    {{-5, 0.5f, 100}, {-80, 170, 45}, {2, 0.5f, 3}},
    {{0, -3, 0}, {90, 0, 0}, {0.01f, 0.01f, 0.01f}},
    {{7, 7, 7}, {33, -66, 99}, {-1, 1, 1}},  // mirrored
    {{0.25f, 0, -9}, {0, 45, 0}, {4, 4, 4}},
};

TEST(Matrix4x4Test, LayoutIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // Column 3 starts at index 3 * 4 = 12, so a translation fills m[12] to m[14]. The call operator
  // takes row first, then column, so t(0, 3) below reads the same element as m[12].
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_TRUE(Near(t.GetColumn(3), {1, 2, 3, 1}));
  EXPECT_TRUE(Near(t.GetRow(0), {1, 0, 0, 1}));
  Matrix4x4 m = Matrix4x4::Identity();
  m.SetColumn(1, {5, 6, 7, 8});
  EXPECT_EQ(m(2, 1), 7.0f);
  m.SetRow(3, {1, 2, 3, 4});
  // SetColumn(1) filled m[4] to m[7] with 5, 6, 7, 8; SetRow(3) then replaced m[7], where the two
  // cross, with 2. That is why the transposed row below reads 5, 6, 7, 2.
  EXPECT_EQ(m.m[7], 2.0f);
  EXPECT_TRUE(Near(m.Transpose().GetRow(1), {5, 6, 7, 2}));
  // Zero tolerance is fair because transposing only moves values and does no arithmetic.
  EXPECT_TRUE(Near(m.Transpose().Transpose(), m, 0.0f));
  EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
  EXPECT_FALSE(t.IsIdentity());
}

TEST(Matrix4x4Test, TrsMatchesQuaternionRotationOfScaledPoints) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}, {-4, 4, 1}};
  for (const TrsCase& c : kTrsCases) {
    Quaternion q = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
    for (const Vector3& p : points) {
      // Scale acts first, then rotation, then translation. In the 0.01 row the point (1, 0, 0)
      // shrinks to (0.01, 0, 0), stays put under the turn about x, and ends at (0.01, -3, 0).
      Vector3 expected = c.position + q * Vector3::Scale(c.scale, p);
      EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f)) << c.euler << " " << p;
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f)) << c.euler << " " << p;
      // Directions ignore the translation, so the position is left out of the expected value.
      EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-4f)) << c.euler << " " << p;
      // With w = 1 the translation column takes effect; the conversion back to Vector3 drops w
      // without dividing by it.
      Vector4 h = m * Vector4(p, 1.0f);
      EXPECT_TRUE(Near(Vector3(h), expected, 1e-4f));
    }
    // T * R * S built from parts gives the same matrix.
    Matrix4x4 parts = Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale);
    EXPECT_TRUE(Near(parts, m, 1e-5f)) << c.euler;
  }
}

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
  for (const TrsCase& c : kTrsCases) {
    Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    // Starts as the opposite of the expected result, so the check also proves that Inverse writes
    // the flag.
    bool ok = false;
    Matrix4x4 inv = m.Inverse(&ok);
    EXPECT_TRUE(ok);
    // Tolerance scales with how far the translation sits from the origin relative to the scale.
    EXPECT_TRUE(Near(m * inv, Matrix4x4::Identity(), 1e-4f)) << c.euler;
    EXPECT_TRUE(Near(inv * m, Matrix4x4::Identity(), 1e-4f)) << c.euler;
    ASSERT_TRUE(m.TryInverse().has_value());
  }
}

TEST(Matrix4x4Test, InverseOfAGeneralProjectiveMatrix) {
  Matrix4x4 m = Matrix4x4::Perspective(70, 1.5f, 0.5f, 50) *
                Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(5, 40, -20), {1, 2, 1});
  m(3, 0) += 0.25f;  // make every element matter
  Matrix4x4 inv = m.Inverse();
  EXPECT_TRUE(Near(m * inv, Matrix4x4::Identity(), 1e-4f));
  // The determinant of an inverse is the reciprocal of the original's, which ties Determinant and
  // Inverse together without comparing elements.
  EXPECT_NEAR(m.Determinant() * inv.Determinant(), 1.0f, 1e-3f);
}

TEST(Matrix4x4Test, SingularInverseIsZeroAndReported) {
  // Three ways to lose invertibility: nothing at all, one flattened axis, and a zero scale that
  // still carries a translation.
  const Matrix4x4 singular[] = {
      Matrix4x4::Zero(),
      Matrix4x4::Scale({1, 0, 1}),
      Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {0, 0, 0}),
  };
  for (const Matrix4x4& m : singular) {
    bool ok = true;
    Matrix4x4 inv = m.Inverse(&ok);
    EXPECT_FALSE(ok);
    // The fallback is exactly zero, not infinities, so a caller that needs to know about failure
    // must look at the flag or use TryInverse.
    EXPECT_TRUE(Near(inv, Matrix4x4::Zero(), 0.0f));
    EXPECT_FALSE(m.TryInverse().has_value());
    EXPECT_TRUE(m.Inverse().IsFinite());  // the out parameter is optional
  }
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToGlDepth) {
  const float nearZ = 0.3f, farZ = 1000.0f;
  Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, nearZ, farZ);
  // The camera looks down +Z: points in front have positive clip w.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, nearZ}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, farZ}).z, 1.0f, 1e-4f);
  EXPECT_GT((p * Vector4(0, 0, 5, 1)).w, 0.0f);
  // Depth is not linear: z = 10 is about 1% of the way to the far plane, yet it lands near 0.94.
  float mid = p.MultiplyPoint({0, 0, 10}).z;
  EXPECT_GT(mid, -1.0f);
  EXPECT_LT(mid, 1.0f);
  // The top edge of the field of view lands on y = +1; right stays right (no mirror).
  float z = 10.0f;
  // The 60 degree field of view is vertical, so half of it gives the half height: tan(30) * 10 is
  // about 5.77. The half width is that times the aspect, about 10.26.
  float top = std::tan(30.0f * Mathf::Deg2Rad) * z;
  EXPECT_NEAR(p.MultiplyPoint({0, top, z}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({top * 16.0f / 9.0f, 0, z}).x, 1.0f, 1e-5f);
  EXPECT_GT(p.MultiplyPoint({1, 0, z}).x, 0.0f);

  // Degenerate arguments do not produce NaN or infinities.
  EXPECT_TRUE(Matrix4x4::Perspective(0, 1, 0.1f, 10).IsFinite());
  // A zero aspect here, and equal near and far planes on the next line, would divide by zero in
  // the usual formulas. Only finiteness is required of the result, not a useful projection.
  EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 0.1f, 10).IsFinite());
  EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 5, 5).IsFinite());
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheUnitCube) {
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 100);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 0.5f}), {-1, -1, -1}, 1e-5f));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 100}), {1, 1, 1}, 1e-5f));
  // 50.25 is halfway between 0.5 and 100 and maps to 0, so orthographic depth is linear, unlike
  // perspective depth.
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 50.25f}), {0, 0, 0}, 1e-5f));
  EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1).IsFinite());
}

TEST(Matrix4x4Test, LookAtIsTheCameraToWorldMatrix) {
  Vector3 eye{0, 5, -10};
  Vector3 target{0, 0, 0};
  Matrix4x4 camera = Matrix4x4::LookAt(eye, target, Vector3::Up());
  EXPECT_TRUE(Near(camera.GetPosition(), eye));
  // The offset (0, -5, 10) normalizes to about (0, -0.447, 0.894), which must be the camera's
  // forward axis in world space.
  EXPECT_TRUE(Near(camera.MultiplyVector(Vector3::Forward()), (target - eye).Normalized(), 1e-5f));
  // View = inverse: the target lands on the view +Z axis, in front of the camera.
  Vector3 inView = camera.Inverse().MultiplyPoint3x4(target);
  EXPECT_NEAR(inView.x, 0.0f, 1e-5f);
  EXPECT_NEAR(inView.y, 0.0f, 1e-5f);
  // The matrix holds no scale, so the view keeps distances: the target sits sqrt(125), about
  // 11.18, ahead.
  EXPECT_NEAR(inView.z, (target - eye).Magnitude(), 1e-4f);
  // Eye on the target: a finite matrix.
  EXPECT_TRUE(Matrix4x4::LookAt(eye, eye, Vector3::Up()).IsFinite());
}

TEST(Matrix4x4Test, DecomposeRecoversTrs) {
  for (const TrsCase& c : kTrsCases) {
    Quaternion q = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
    EXPECT_TRUE(Near(m.GetPosition(), c.position));
    Vector3 scale = m.LossyScale();
    Quaternion rot = m.Rotation();
    // Rebuilding from the extracted parts gives the same matrix, mirrored or not.
    EXPECT_TRUE(Near(Matrix4x4::TRS(m.GetPosition(), rot, scale), m, 1e-4f)) << c.euler;
    // A mirrored matrix has no unique split: a scale of -1 on x equals -1 on y combined with a
    // half turn about z. Mirrored rows are therefore checked only by rebuilding.
    if (c.scale.x > 0) {
      EXPECT_TRUE(Near(scale, c.scale, 1e-5f)) << c.euler;
      EXPECT_TRUE(SameRotation(rot, q)) << c.euler;
    }
  }
  // A zero scale on one axis keeps the rotation of the others.
  Quaternion q = Quaternion::Euler(20, 40, 60);
  // The flattened axis leaves a zero column, but the other two columns still determine its
  // direction, so the full rotation can be recovered.
  EXPECT_TRUE(SameRotation(Matrix4x4::TRS({}, q, {1, 1, 0}).Rotation(), q));
  EXPECT_TRUE(SameRotation(Matrix4x4::TRS({}, q, {1, 0, 1}).Rotation(), q));
  EXPECT_TRUE(Matrix4x4::Zero().Rotation().IsFinite());
}

}  // namespace
}  // namespace Engine
