/*
 * Checks Quaternion against known quarter turns, hand-composed axis rotations and its own inverse
 * operations. AngleAxis and Euler are first tested on simple turns; Euler then supplies many of
 * the expected values for the look, blend and rotate-towards tests, so when much fails at once,
 * start with the axis test. Rotations are mostly compared through SameRotation, since q and -q
 * describe the same turn. Angles are in degrees, with x right, y up and z forward.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestHelpers.h"

namespace Engine {
namespace {

using testing::Near;
using testing::SameRotation;

TEST(QuaternionTest, AxisRotationsFollowTheLeftHandRule) {
  // The text in what is printed on failure, since the quaternion alone would not say which turn
  // was meant.
  struct Case {
    const char* what;
    Quaternion q;
    Vector3 in, out;
  };
  // Order matters in the combined rows. For x then y, pitch takes forward to down and the yaw
  // leaves it there; yaw first would give right, which the pitch about right would not move. The
  // last row needs AngleAxis to normalize its axis itself.
  const Case cases[] = {
      {"yaw +90 turns forward to the right", Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(),
       Vector3::Right()},
      {"pitch +90 turns forward down", Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Forward(),
       Vector3::Down()},
      {"roll +90 turns right up", Quaternion::AngleAxis(90, Vector3::Forward()), Vector3::Right(),
       Vector3::Up()},
      {"Euler y", Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
      {"Euler x", Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
      {"Euler z", Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
      // These two tell the Z-X-Y order apart from the others: X before Y, Z before Y.
      {"Euler x then y", Quaternion::Euler(90, 90, 0), Vector3::Forward(), Vector3::Down()},
      {"Euler z then y", Quaternion::Euler(0, 90, 90), Vector3::Right(), Vector3::Up()},
      {"Euler z then x", Quaternion::Euler(90, 0, 90), Vector3::Right(), Vector3::Forward()},
      {"unnormalized axis", Quaternion::AngleAxis(180, {0, 5, 0}), Vector3::Forward(), Vector3::Back()},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out, 1e-5f)) << c.what;
}

TEST(QuaternionTest, EulerComposesZThenXThenY) {
  // Includes angles beyond half a turn in both directions, and a pitch of exactly 90, where yaw
  // and roll share an axis.
  const Vector3 angles[] = {{10, 20, 30},    {-45, 135, 60}, {89, -170, 5},
                            {200, 33, -271}, {0, 0, 0},      {90, 0, 45}};
  const Vector3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -0.5f, 0.8f}};
  for (const Vector3& e : angles) {
    Quaternion q = Quaternion::Euler(e);
    // Products apply from right to left, so the z turn written last is the first to act on a
    // vector.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                          Quaternion::AngleAxis(e.x, Vector3::Right()) *
                          Quaternion::AngleAxis(e.z, Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, composed)) << e;
    for (const Vector3& v : probes) {
      // The brackets rotate the vector one axis at a time, without multiplying two quaternions.
      // Agreement with q therefore also checks that the product order matches the order of
      // application.
      Vector3 stepwise =
          Quaternion::AngleAxis(e.y, Vector3::Up()) * (Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                                       (Quaternion::AngleAxis(e.z, Vector3::Forward()) * v));
      EXPECT_TRUE(Near(q * v, stepwise, 1e-5f)) << e << " " << v;
    }
  }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in;
    Vector3 expected;  // canonical angles in [0, 360)
  };
  // Every pitch here is within 90 degrees of level, so the same triple comes back modulo 360: -10
  // returns as 350, and 720.5 as 0.5. A pitch of 120 would not belong in this table, because it
  // comes back as a different triple.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 180, 270}, {45, 180, 270}}, {{30, -120, -60}, {30, 240, 300}}, {{80, 350, 10}, {80, 350, 10}},
      {{-89, 1, 359}, {271, 1, 359}},   {{0, 360, 0}, {0, 0, 0}},          {{0, 720.5f, 0}, {0, 0.5f, 0}},
      {{90, 30, 0}, {90, 30, 0}},      // looking straight down: z folds into y
      {{270, 200, 0}, {270, 200, 0}},  // straight up
  };
  for (const Case& c : cases) {
    Vector3 out = Quaternion::Euler(c.in).EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f) << c.in;
      // The upper bound is strict: a full turn has to wrap to 0 and never be reported as 360.
      EXPECT_LT(out[i], 360.0f) << c.in;
      // Compare on the circle so 359.9999 and 0 count as equal.
      EXPECT_NEAR(Mathf::DeltaAngle(out[i], c.expected[i]), 0.0f, 0.01f) << c.in << " -> " << out;
    }
  }
  // Angles outside the canonical range map to other angles of the same rotation.
  const Vector3 equivalents[] = {
      {120, 0, 0}, {90, 30, 20}, {-90, 10, 50}, {179, -179, 91}, {89.999f, 10, 20}};
  // These can only be checked by rebuilding the rotation. A pitch of 120 equals (60, 180, 180),
  // and at a pitch of 90 only yaw minus roll survives, so (90, 30, 20) is the same turn as (90,
  // 10, 0).
  for (const Vector3& e : equivalents) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 out = q.EulerAngles();
    EXPECT_TRUE(out.IsFinite()) << e;
    EXPECT_TRUE(SameRotation(Quaternion::Euler(out), q, 1e-5f)) << e << " -> " << out;
  }
}

TEST(QuaternionTest, LookRotationGuards) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
  // Too short to count as a direction, so it is treated like zero; normalizing it regardless would
  // give a 90 degree yaw.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1e-7f, 0, 0}), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0)));

  // Forward along up, against up, or with a zero up: still a valid rotation that looks the right way.
  struct Case {
    Vector3 forward, up;
  };
  // When forward and up are parallel, or up is zero, their cross product vanishes and gives no
  // right axis, so another one has to be picked.
  const Case degenerate[] = {
      {Vector3::Up(), Vector3::Up()},      {Vector3::Down(), Vector3::Up()},   {{0, 5, 0}, {0, 2, 0}},
      {Vector3::Right(), Vector3::Zero()}, {Vector3::Back(), Vector3::Back()},
  };
  for (const Case& c : degenerate) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // Stops the test at the first non-finite result, since the checks below would mean nothing on
    // NaN.
    ASSERT_TRUE(q.IsFinite()) << c.forward;
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    // Only the viewing direction is checked; the roll about it is a free choice when up gives no
    // hint.
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized(), 1e-5f)) << c.forward;
  }
}

TEST(QuaternionTest, LookRotationKeepsUpInThePlane) {
  // Forward is deliberately not perpendicular to up, so the resulting up axis has to tilt, to
  // about (-0.41, 0.82, -0.41).
  Vector3 forward{1, 1, 1};
  Vector3 up{0, 1, 0};
  Quaternion q = Quaternion::LookRotation(forward, up);
  EXPECT_TRUE(Near(q * Vector3::Forward(), forward.Normalized()));
  Vector3 qUp = q * Vector3::Up();
  EXPECT_NEAR(Vector3::Dot(qUp, forward.Normalized()), 0.0f, 1e-5f);
  // Perpendicular alone would also accept an upside-down result; the positive dot rules that out.
  EXPECT_GT(Vector3::Dot(qUp, up), 0.0f);
  // Right is horizontal: no roll.
  EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);
}

TEST(QuaternionTest, FromToRotation) {
  struct Case {
    Vector3 from, to;
  };
  // Covers perpendicular, equal and opposite pairs, some with unequal lengths. Opposite vectors
  // have a zero cross product, so the half turn needs an axis chosen some other way.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {0, 0, 1}},     {{0, 0, 1}, {0, 0, -1}},   {{1, 0, 0}, {-1, 0, 0}},
      {{0, 3, 0}, {0, -1, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{1, 2, 3}, {-1, -2, -3}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    ASSERT_TRUE(q.IsFinite());
    // Both sides are normalized because a rotation cannot change length. Comparing the rotated
    // vector, not the quaternion, accepts any valid axis for opposite pairs.
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f)) << c.from << " -> " << c.to;
  }
  // A zero vector has no direction to turn from or to, so the answer is no rotation.
  EXPECT_TRUE(
      SameRotation(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity()));
  EXPECT_TRUE(
      SameRotation(Quaternion::FromToRotation(Vector3::Up(), Vector3::Zero()), Quaternion::Identity()));
}

TEST(QuaternionTest, SlerpEndpointsMidpointAndClamp) {
  Quaternion a = Quaternion::Euler(0, 0, 0);
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // The factor is clamped to 0..1, so 3 acts as 1 and -1 as 0; only SlerpUnclamped below carries
  // on past the end, from 90 to 180 degrees.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  // At the halfway point the normalized average bisects the arc, so Lerp and Slerp agree here; at
  // other factors they may differ slightly.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 5.0f), b));
}

TEST(QuaternionTest, SlerpGuardPathsStayFinite) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  Quaternion negated{-q.x, -q.y, -q.z, -q.w};  // the same rotation, opposite sign
  Quaternion halfTurn = Quaternion::AngleAxis(180, Vector3::Up());
  struct Case {
    const char* what;
    Quaternion a, b;
  };
  // The first three rows have a dot product at or near 1 or -1, where the sine that Slerp
  // classically divides by vanishes. The half turn has a dot product of 0, so neither way round is
  // shorter.
  const Case cases[] = {
      {"identical", q, q},
      {"opposite sign", q, negated},
      {"nearly identical", q, Quaternion::Euler(10, 20, 30.001f)},
      {"half a turn apart", Quaternion::Identity(), halfTurn},
  };
  for (const Case& c : cases) {
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
      Quaternion s = Quaternion::Slerp(c.a, c.b, t);
      ASSERT_TRUE(s.IsFinite()) << c.what << " t=" << t;
      EXPECT_NEAR(Quaternion::Dot(s, s), 1.0f, 1e-5f) << c.what;
      Quaternion l = Quaternion::Lerp(c.a, c.b, t);
      ASSERT_TRUE(l.IsFinite()) << c.what << " t=" << t;
    }
  }
  // -q is the same rotation: blending towards it goes nowhere.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, negated, 0.5f), q));
  // Half of q plus half of -q is zero, which leaves nothing to normalize, so one sign has to be
  // flipped before blending.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(q, negated, 0.5f), q));
  // Half a turn apart: the midpoint is a quarter turn from either end.
  Quaternion mid = Quaternion::Slerp(Quaternion::Identity(), halfTurn, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(mid, Quaternion::Identity()), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(mid, halfTurn), 90.0f, 1e-3f);
}

TEST(QuaternionTest, AngleInverseAndRotateTowards) {
  Quaternion a = Quaternion::Euler(0, 30, 0);
  Quaternion b = Quaternion::Euler(0, 100, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 70.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
  // The dot product is -1 here, so its absolute value must be used; otherwise the same rotation
  // would measure 360 degrees.
  EXPECT_EQ(Quaternion::Angle(a, {-a.x, -a.y, -a.z, -a.w}), 0.0f);
  // |dot| a hair above 1 from rounding: 0, not NaN.
  Quaternion big{a.x * 1.0000002f, a.y * 1.0000002f, a.z * 1.0000002f, a.w * 1.0000002f};
  EXPECT_EQ(Quaternion::Angle(a, big), 0.0f);

  Quaternion q = Quaternion::Euler(12, -40, 77);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}, 1e-5f));
  // A zero quaternion has no inverse; dividing by its squared length would give NaN, so identity
  // is returned.
  EXPECT_TRUE(SameRotation(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity()));

  // The step is a limit in degrees: 20 of the 70 between 30 and 100 gives 50. A limit larger than
  // the gap stops at the target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 20.0f), Quaternion::Euler(0, 50, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500.0f), b));
  // No angle is left to turn, so a step taken as a fraction of the remaining angle would divide by
  // zero.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, a, 5.0f), a));
}

TEST(QuaternionTest, NormalizeEqualityAndDefaults) {
  EXPECT_TRUE(SameRotation(Quaternion(), Quaternion::Identity()));  // default is a usable rotation
  EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 2}), Quaternion::Identity()));
  // The squared length is 1 + 4 + 9 + 16 = 30, so each component is divided by about 5.48.
  Quaternion n = Quaternion(1, 2, 3, 4).Normalized();
  EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity()));

  Quaternion q = Quaternion::Euler(10, 20, 30);
  // Equality is approximate. A 0.01 degree difference lowers the dot product by about 4e-9 and
  // still counts as equal, while the 1 degree below lowers it by about 4e-5 and does not.
  EXPECT_EQ(q, Quaternion::Euler(10, 20, 30.01f));
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
  EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
  // Half of 360 degrees is used inside the quaternion, giving w = -1, so this passes only because
  // equality ignores the overall sign.
  EXPECT_EQ(Quaternion::Euler(0, 360, 0), Quaternion::Identity());
  EXPECT_FALSE(Quaternion(0, std::nanf(""), 0, 1).IsFinite());
}

}  // namespace
}  // namespace Engine
