/*
 * Compares vectors, colours, rotations and matrices within a tolerance and returns a gtest
 * AssertionResult, so EXPECT_TRUE shows the values on failure. The vector and colour overloads
 * pass their component count to one shared template, while rotations and matrices have their own
 * checks.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine::testing {

// Component-wise closeness with the values in the failure message.
template <typename T>
::testing::AssertionResult ComponentsNear(const T& actual, const T& expected, float tol, int count) {
  for (int i = 0; i < count; ++i) {
    // Written as a negated <= so that NaN, which fails every ordered comparison, is reported as a
    // mismatch.
    if (!(std::fabs(actual[i] - expected[i]) <= tol)) {
      std::ostringstream msg;
      msg << actual << " is not within " << tol << " of " << expected << " (component " << i << ")";
      return ::testing::AssertionFailure() << msg.str();
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const Vector2& a, const Vector2& e, float tol = 1e-5f) {
  return ComponentsNear(a, e, tol, 2);
}
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& e, float tol = 1e-5f) {
  return ComponentsNear(a, e, tol, 3);
}
inline ::testing::AssertionResult Near(const Vector4& a, const Vector4& e, float tol = 1e-5f) {
  return ComponentsNear(a, e, tol, 4);
}
inline ::testing::AssertionResult Near(const Color& a, const Color& e, float tol = 1e-5f) {
  return ComponentsNear(a, e, tol, 4);
}
// Same rotation: q and -q count as equal.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& e, float tol = 1e-5f) {
  // For unit quaternions this is the cosine of half the angle between the rotations. The default
  // tolerance therefore accepts about half a degree.
  float dot = std::fabs(Quaternion::Dot(a, e));
  // The finite check matters because an infinite dot product would pass the comparison.
  if (a.IsFinite() && dot >= 1.0f - tol) return ::testing::AssertionSuccess();
  std::ostringstream msg;
  msg << a << " is not the rotation " << e << " (|dot| = " << dot << ")";
  return ::testing::AssertionFailure() << msg.str();
}
inline ::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& e, float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) {
    // Negated for the same reason as in ComponentsNear: a NaN element must fail.
    if (!(std::fabs(a.m[i] - e.m[i]) <= tol)) {
      std::ostringstream msg;
      msg << "element " << i << ": " << a.m[i] << " vs " << e.m[i] << "\n" << a << "is not near\n" << e;
      return ::testing::AssertionFailure() << msg.str();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace Engine::testing
