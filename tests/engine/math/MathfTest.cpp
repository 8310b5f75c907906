/*
 * Checks scalar maths: rounding, conversion to int, overload choice, interpolation, angles,
 * damping and noise. Known results sit in tables, while noise and damping are sampled in loops and
 * checked for properties such as range, continuity and convergence. NaN, infinity, zero lengths
 * and zero time steps appear throughout, because they must give defined results. SmoothDamp also
 * updates the velocity passed to it, so a caller has to keep that variable between steps.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Engine {
namespace {

TEST(MathfTest, RoundIsHalfToEven) {
  struct Case {
    float in;
    float out;
  };
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Some rows defeat floor(x +
  // 0.5): in float arithmetic 0.49999997 + 0.5 becomes 1, and 8388609 + 0.5 becomes 8388610,
  // although the input is already whole.
  const Case cases[] = {
      {0.5f, 0.0f},
      {1.5f, 2.0f},
      {2.5f, 2.0f},
      {3.5f, 4.0f},
      {-0.5f, -0.0f},
      {-1.5f, -2.0f},
      {-2.5f, -2.0f},
      {0.49999997f, 0.0f},
      {2.4999998f, 2.0f},
      {2.5000002f, 3.0f},
      {-2.5000002f, -3.0f},
      {1.2f, 1.0f},
      {-1.7f, -2.0f},
      {0.0f, 0.0f},
      {8388609.0f, 8388609.0f},
      {1e10f, 1e10f},
      {-4194304.5f, -4194304.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << "Round(" << c.in << ")";
  }
  // EXPECT_EQ treats -0 and 0 as equal, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(Mathf::Round(-0.4f)));
  EXPECT_TRUE(std::isnan(Mathf::Round(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
}

TEST(MathfTest, IntConversionsRoundAndSaturate) {
  struct Case {
    float in;
    int round, floor, ceil;
  };
  // Converting NaN or an out-of-range float to int is undefined in C++, so these rows require
  // saturation at the int limits and 0 for NaN.
  const Case cases[] = {
      {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},
      {-2.5f, -2, -3, -2},
      {-0.5f, 0, -1, 0},
      {7.0f, 7, 7, 7},
      {1e20f, INT_MAX, INT_MAX, INT_MAX},
      {-1e20f, INT_MIN, INT_MIN, INT_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
      {Mathf::Infinity, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
  }
}

TEST(MathfTest, IntAndFloatOverloadsResolveLikeScriptCode) {
  // An int literal next to a float argument picks the float version instead of failing to compile.
  static_assert(std::is_same_v<decltype(Mathf::Max(0, 1.5f)), float>);
  // With int arguments alone the result stays int, so no precision is lost on the way through
  // float.
  static_assert(std::is_same_v<decltype(Mathf::Clamp(3, 0, 2)), int>);
  EXPECT_EQ(Mathf::Max(0, 1.5f), 1.5f);
  EXPECT_EQ(Mathf::Min(-1, 0.5f), -1.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(Mathf::Max({1.0f, 7.0f, -3.0f}), 7.0f);
  EXPECT_EQ(Mathf::Min({1.0f, 7.0f, -3.0f}), -3.0f);
  // An empty list has no largest element and gives 0.
  EXPECT_EQ(Mathf::Max({}), 0.0f);
}

TEST(MathfTest, ScalarBasics) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // empty range: no division by zero
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // A step of 3 would pass the target at 2, so the result stops there.
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // Near zero the tolerance is tiny: even 1e-30 counts as different from 0, while 1e-7 is accepted
  // next to 1.
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_NEAR(Mathf::Log(8.0f, 2.0f), 3.0f, 1e-6f);
  EXPECT_NEAR(Mathf::Deg2Rad * 180.0f, Mathf::PI, 1e-6f);
  EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.0f, 1e-4f);
}

TEST(MathfTest, RepeatPingPongAndAngles) {
  struct Case {
    const char* what;
    float actual, expected;
  };
  // Repeat(-1, 3) is 2, where fmod would give -1. DeltaAngle takes the shorter way round, so 10 to
  // 350 is -20, and a half turn is reported as +180. LerpAngle adds half of the 20 degree gap to
  // 350 and returns 360 without wrapping. A 30 degree step in MoveTowardsAngle exceeds that gap,
  // so the target comes back as given, 10 and not 370.
  const Case cases[] = {
      {"Repeat(7, 3)", Mathf::Repeat(7.0f, 3.0f), 1.0f},
      {"Repeat(-1, 3)", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
      {"Repeat(3, 3)", Mathf::Repeat(3.0f, 3.0f), 0.0f},
      {"Repeat(5, 0)", Mathf::Repeat(5.0f, 0.0f), 0.0f},  // no NaN from a zero length
      {"PingPong(1, 2)", Mathf::PingPong(1.0f, 2.0f), 1.0f},
      {"PingPong(3, 2)", Mathf::PingPong(3.0f, 2.0f), 1.0f},
      {"PingPong(4, 2)", Mathf::PingPong(4.0f, 2.0f), 0.0f},
      {"PingPong(-1, 2)", Mathf::PingPong(-1.0f, 2.0f), 1.0f},
      {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0.0f, 540.0f), 180.0f},
      {"DeltaAngle(720, -90)", Mathf::DeltaAngle(720.0f, -90.0f), -90.0f},
      {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"LerpAngle(0, 90, 2)", Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f},
      {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"MoveTowardsAngle(350, 10, 30)", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float velocity = 0.0f;
  float x = 0.0f;
  // 200 steps of 0.02 make 4 seconds, many times the smooth time of 0.3, which leaves ample time
  // to settle. The velocity carries over from step to step.
  for (int i = 0; i < 200; ++i) {
    x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    ASSERT_LE(x, 10.0f);
    ASSERT_TRUE(std::isfinite(velocity));
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);

  // Speed cap: at most maxSpeed * dt per step (plus the spring's own easing).
  velocity = 0.0f;
  float y = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 1.0f, 0.1f);
  // The cap of 1 unit per second over 0.1 seconds allows 0.1, plus a little for rounding.
  EXPECT_LE(y, 0.1f + 1e-5f);
  EXPECT_GT(y, 0.0f);
}

TEST(MathfTest, SmoothDampWithZeroDeltaTimeKeepsState) {
  // Paused time (time scale 0) passes a zero delta: no movement and, above all, no NaN velocity.
  struct Case {
    float current, target, velocity;
  };
  // The first row is already at its target, where dividing a zero movement by a zero time would
  // give NaN. The others check that a non-zero velocity survives the pause.
  const Case cases[] = {{5.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 2.0f}, {3.0f, -1.0f, -0.5f}};
  for (const Case& c : cases) {
    float v = c.velocity;
    float r = Mathf::SmoothDamp(c.current, c.target, v, 0.2f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(r, c.current);
    EXPECT_EQ(v, c.velocity);
  }
}

TEST(MathfTest, PerlinNoiseIsDeterministicSmoothAndInRange) {
  // Starts with the bounds swapped, so the samples alone decide the observed range.
  float minSeen = 1.0f, maxSeen = 0.0f;
  for (int i = -200; i < 200; ++i) {
    for (int j = -20; j < 20; ++j) {
      // Steps that are not whole numbers land at varied places between lattice points, on both
      // sides of zero.
      float x = i * 0.137f, y = j * 0.291f;
      float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
      // Continuous: a tiny step moves the value a little.
      ASSERT_NEAR(Mathf::PerlinNoise(x + 0.001f, y), n, 0.01f);
      minSeen = std::fmin(minSeen, n);
      maxSeen = std::fmax(maxSeen, n);
    }
  }
  // Real variation, not a constant.
  EXPECT_LT(minSeen, 0.25f);
  // Together with the check above, this rejects an implementation that stays near the middle
  // value, which would pass the range and continuity checks.
  EXPECT_GT(maxSeen, 0.75f);
  EXPECT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);  // lattice points
  // The largest values are far beyond the int range, so turning coordinates into cell numbers by a
  // plain cast would be undefined. The result must still lie in [0, 1].
  for (float big : {1e6f, -1e6f, 3e38f, -3e38f}) {
    float n = Mathf::PerlinNoise(big, big * 0.5f);
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
  }
  // NaN gives the middle value, so it does not spread into the caller's results.
  EXPECT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
}

}  // namespace
}  // namespace Engine
