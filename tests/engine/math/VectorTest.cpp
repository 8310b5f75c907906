/*
 * Exercises the 2D, 3D and 4D vector types, from normalizing and angles to interpolation, damping,
 * equality and conversions. Each test builds its own inputs and compares with values worked out by
 * hand, usually through Near with a tolerance. Much of the weight is on degenerate input, where a
 * zero length, angle or time step would otherwise lead to a division by zero. The angle and cross
 * product tests fix the left-handed axes, x right, y up and z forward, that the rotation code also
 * relies on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace Engine {
namespace {

using testing::Near;

TEST(VectorTest, NormalizeGuardsShortVectors) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // The rows bracket the cutoff: 9e-6 gives zero, while 1e-4 must still give a full unit vector.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{1e-6f, 0, 0}, {0, 0, 0}},  // shorter than 1e-5 -> zero, not a blown-up
                                   // direction
      {{0, -9e-6f, 0}, {0, 0, 0}},
      {{1e-4f, 0, 0}, {1, 0, 0}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(c.in.Normalized(), c.out)) << c.in;
    EXPECT_TRUE(Near(Vector3::Normalize(c.in), c.out)) << c.in;
    // Works on a copy because the member Normalize changes the vector in place, while Normalized
    // and the static form return a new one.
    Vector3 v = c.in;
    v.Normalize();
    EXPECT_TRUE(Near(v, c.out)) << c.in;
  }
  EXPECT_TRUE(Near(Vector2(1e-6f, 0).Normalized(), Vector2::Zero()));
  EXPECT_TRUE(Near(Vector2(0, 2).Normalized(), Vector2::Up()));
  // For four components w counts towards the length like the others, so the same cutoff applies
  // when only w is set.
  EXPECT_TRUE(Near(Vector4(0, 0, 0, 1e-6f).Normalized(), Vector4::Zero()));
  EXPECT_TRUE(Near(Vector4(0, 0, 0, 5).Normalized(), Vector4(0, 0, 0, 1)));
}

TEST(VectorTest, AngleGuardsAndValues) {
  struct Case {
    Vector3 from, to;
    float degrees;
  };
  // Angle has a far smaller cutoff than Normalized: 1e-9 still counts as a direction and only
  // 1e-16 gives 0. Building Angle on Normalized would turn the 1e-9 row into 0 degrees.
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 0.0f},
      {{1, 0, 0}, {0, 0, 0}, 0.0f},
      {{1e-16f, 0, 0}, {0, 1, 0}, 0.0f},
      {{1e-9f, 0, 0}, {0, 1, 0}, 90.0f},  // short but still a direction
      {{1, 0, 0}, {0, 1, 0}, 90.0f},
      {{1, 0, 0}, {-1, 0, 0}, 180.0f},
      {{1, 1, 0}, {2, 2, 0}, 0.0f},
      // Rounding can push the cosine of parallel vectors above 1; still 0, never NaN.
      {{0.1f, 0.2f, 0.3f}, {0.1f * 3.0000001f, 0.2f * 3.0000001f, 0.3f * 3.0000001f}, 0.0f},
      {{0.3f, 0.7f, -0.2f}, {-0.3f, -0.7f, 0.2f}, 180.0f},
  };
  for (const Case& c : cases) {
    float a = Vector3::Angle(c.from, c.to);
    EXPECT_FALSE(std::isnan(a)) << c.from << " " << c.to;
    // The tolerance is wide because the arc cosine is very steep near 1 and -1: an error of 1e-7
    // in the cosine already shifts the angle by about 0.026 degrees.
    EXPECT_NEAR(a, c.degrees, 0.05f) << c.from << " " << c.to;
  }
  EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
  EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2(-1, 1)), 135.0f, 1e-4f);
}

TEST(VectorTest, SignedAngleFollowsLeftHandedTurns) {
  // Forward to Right about Up is the positive turn (the way AngleAxis(+90, Up) turns).
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
  // Same turn as the first case, seen about the opposite axis, so only the sign changes.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f, 1e-4f);
  EXPECT_EQ(Vector3::SignedAngle(Vector3::Zero(), Vector3::Right(), Vector3::Up()), 0.0f);
  // 2D: counter-clockwise is positive.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
  // Swapping the two arguments reverses the turn and with it the sign.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
}

TEST(VectorTest, CrossIsLeftHanded) {
  // The three lines step through the axes in cyclic order. Swapping the operands in any of them
  // would negate the result.
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right()));
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward()));
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up()));
}

TEST(VectorTest, ProjectionsReflectAndClamp) {
  // The second vector need not be unit length: the dot product 8 divided by its squared length 4
  // is 2, and 2 * (0, 2, 0) is (0, 4, 0).
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero()));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
  // With no normal there is no component to remove, so the vector comes back unchanged, in step
  // with Project returning zero above.
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Zero()), {3, 4, 5}));
  // Subtracts twice the part along the normal: the dot product is -1, so (1, -1, 0) gains (0, 2,
  // 0). The normal here has unit length.
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::Up()), {1, 1}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), {0, 0, 2}));
  // The limit is only an upper bound; a shorter vector is not stretched to reach it.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 1}, 2.0f), {0, 0, 1}));
  EXPECT_TRUE(Near(Vector2::ClampMagnitude({3, 4}, 1.0f), {0.6f, 0.8f}));
  EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}));
  EXPECT_TRUE(Near(Vector3::Min({1, 5, 3}, {2, 3, 4}), {1, 3, 3}));
  EXPECT_TRUE(Near(Vector3::Max({1, 5, 3}, {2, 3, 4}), {2, 5, 4}));
  EXPECT_NEAR(Vector3::Distance({1, 2, 3}, {1, 2, 8}), 5.0f, 1e-6f);
}

TEST(VectorTest, InterpolationAndMoveTowards) {
  Vector3 a{0, 0, 0}, b{10, 0, 0};
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), {2.5f, 0, 0}));
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2.0f), b));
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, -1.0f), a));
  // Without the clamp a factor of 2 extrapolates to twice the distance.
  EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), {20, 0, 0}));
  EXPECT_TRUE(Near(Vector3::MoveTowards(a, b, 3.0f), {3, 0, 0}));
  EXPECT_TRUE(Near(Vector3::MoveTowards(a, b, 30.0f), b));  // never overshoots
  EXPECT_TRUE(Near(Vector3::MoveTowards(b, b, 1.0f), b));   // no division by a zero distance
  // The step is a distance, not a fraction: 1 unit of the 4 available.
  EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {0, 4}, 1.0f), {0, 1}));
}

TEST(VectorTest, SlerpTurnsDirectionAndBlendsLength) {
  // Direction and length blend separately: halfway between right and forward in direction, and
  // halfway between 1 and 3 in length, which gives about (1.41, 0, 1.41).
  Vector3 r = Vector3::Slerp(Vector3::Right(), Vector3::Forward() * 3.0f, 0.5f);
  float s = std::sqrt(0.5f);
  EXPECT_TRUE(Near(r, Vector3{s, 0, s} * 2.0f, 1e-5f));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Up(), 0.0f), Vector3::Right()));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Up(), 1.0f), Vector3::Up()));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Up(), 7.0f), Vector3::Up()));  // clamped

  // Guard paths: opposite, identical, and zero vectors stay finite.
  Vector3 opposite = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
  EXPECT_TRUE(opposite.IsFinite());
  EXPECT_NEAR(opposite.Magnitude(), 1.0f, 1e-5f);
  // Opposite vectors define no single plane to turn in, so any perpendicular midpoint is accepted.
  // A straight blend would collapse to zero, which the length check above excludes.
  EXPECT_NEAR(Vector3::Dot(opposite, Vector3::Right()), 0.0f, 1e-5f);
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Up(), Vector3::Up() * 2.0f, 0.5f), Vector3::Up() * 1.5f));
  // Zero has no direction to turn from, so the result is the plain linear blend.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Zero(), Vector3::Up(), 0.5f), Vector3::Up() * 0.5f));
}

TEST(VectorTest, SmoothDampReachesTargetAndPausesCleanly) {
  Vector3 velocity;
  Vector3 p;
  const Vector3 target{4, -2, 1};
  // The velocity carries the motion from one call to the next, so the same variable must be passed
  // each time. 300 steps of 0.02 make 6 seconds, 30 times the smoothing time, ample for settling.
  for (int i = 0; i < 300; ++i) p = Vector3::SmoothDamp(p, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
  EXPECT_TRUE(Near(p, target, 1e-3f));

  Vector3 v{1, 2, 3};
  // A zero time step is what a paused game passes. Deriving velocity by dividing by it would give
  // NaN, which would then spoil later calls.
  Vector3 still = Vector3::SmoothDamp(target, target, v, 0.2f, Mathf::Infinity, 0.0f);
  EXPECT_TRUE(Near(still, target));
  EXPECT_TRUE(v.IsFinite());

  Vector2 v2;
  Vector2 q = Vector2::SmoothDamp({0, 0}, {1, 1}, v2, 0.1f, Mathf::Infinity, 0.0f);
  // Paused away from the target, the position has to stay where it started.
  EXPECT_TRUE(Near(q, {0, 0}));
  EXPECT_TRUE(v2.IsFinite());
}

TEST(VectorTest, ApproximateEqualityThreshold) {
  // 3.000001 is a distinct float from 3, so this passes only because equality has a tolerance,
  // which lies between 1e-6 and 1e-4 for these values.
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1.000001f, 2));
  EXPECT_NE(Vector2(1, 2), Vector2(1.0001f, 2));
  EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.000001f));
  EXPECT_NE(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.0001f));
}

TEST(VectorTest, ConversionsOperatorsAndIndexing) {
  // Evaluated at compile time, so these conversions and SqrMagnitude have to stay constexpr or the
  // test no longer builds. Widening a Vector2 fills z with 0, and narrowing drops the extra
  // components.
  static_assert(Vector3(Vector2(1, 2)).z == 0.0f);
  static_assert(Vector2(Vector3(1, 2, 3)).y == 2.0f);
  static_assert(Vector4(Vector3(1, 2, 3), 4).w == 4.0f);
  static_assert(Vector3(Vector4(1, 2, 3, 4)).z == 3.0f);
  static_assert(Vector3::Zero().SqrMagnitude() == 0.0f);
  // Conversions are explicit: a Vector2 does not silently become a Vector3.
  static_assert(!std::is_convertible_v<Vector2, Vector3>);
  static_assert(!std::is_convertible_v<Vector3, Vector2>);

  Vector3 v{1, 2, 3};
  v += {1, 1, 1};
  v *= 2.0f;
  // (1, 2, 3) plus ones is (2, 3, 4), doubled to (4, 6, 8); the two lines below start from this
  // value and leave v unchanged.
  EXPECT_TRUE(Near(v, {4, 6, 8}));
  EXPECT_TRUE(Near(-v / 2.0f, {-2, -3, -4}));
  EXPECT_TRUE(Near(0.5f * v - Vector3::One(), {1, 2, 3}));
  v[1] = 9.0f;
  EXPECT_EQ(v[1], 9.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  // The index is signed, so a negative value has to be rejected as well as one past the end.
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
  // Multiplying two Vector2 values works per component, 2 * 4 and 3 * 5; it is not a dot product.
  EXPECT_TRUE(Near(Vector2(2, 3) * Vector2(4, 5), {8, 15}));
  EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
  EXPECT_FALSE(Vector3(0, Mathf::Infinity, 0).IsFinite());
  EXPECT_FALSE(Vector2(std::nanf(""), 0).IsFinite());
}

}  // namespace
}  // namespace Engine
