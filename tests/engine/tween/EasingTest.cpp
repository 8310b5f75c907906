/*
 * Checks the curves behind Easing::Evaluate. The first test applies shared rules to the curves in
 * AllEases: exact ends, clamping outside 0 to 1 and no jumps. The next two compare the In, Out and
 * InOut forms of a family with each other and pin single points. The last one covers the two
 * optional arguments, an overshoot or amplitude and then a period, where NAN for the period means
 * its default.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Engine {
namespace {

// Written out by hand: a new Ease has to be added here, or the shared checks of the first test
// miss it.
constexpr Ease AllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// Every curve must land exactly on its ends (tweens rely on it for exact end values), be continuous
// and have the In/Out/InOut symmetry: Out(t) = 1 - In(1 - t), InOut(0.5) = 0.5.
TEST(TweenEasingTest, EveryCurveStartsAndEndsExactlyAndIsContinuous) {
  for (Ease ease : AllEases) {
    SCOPED_TRACE(std::string(Easing::Name(ease)));
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
    // NaN compares false with both limits, so a range check alone need not catch it; the curve has
    // to return its start value.
    EXPECT_EQ(Easing::Evaluate(ease, NAN), 0.0f);
    float previous = 0.0f;
    // One step is 0.001 in t, so the 0.05 limit below allows a slope of up to 50 per unit of t.
    // The last step is t = 1, so a jump at the very end is caught too.
    for (int i = 1; i <= 1000; ++i) {
      float value = Easing::Evaluate(ease, i / 1000.0f);
      // An ASSERT leaves the whole test at the first bad sample, so the curves later in AllEases
      // are then not checked.
      ASSERT_TRUE(std::isfinite(value));
      // Elastic swings hardest: about 2 * pi * amplitude / period per unit of t.
      ASSERT_LT(std::fabs(value - previous), 0.05f) << "jump at t = " << i / 1000.0f;
      previous = value;
    }
  }
}

TEST(TweenEasingTest, OutAndInOutVariantsMirrorTheInCurve) {
  const Ease triples[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& [in, out, inOut] : triples) {
    SCOPED_TRACE(std::string(Easing::Name(in)));
    for (float t : {0.1f, 0.25f, 0.4f, 0.7f, 0.9f}) {
      EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 2e-5f) << t;
    }
    EXPECT_NEAR(Easing::Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
    // InOut mirrors itself about its midpoint: the values at 0.2 and 0.8 add up to 1.
    EXPECT_NEAR(Easing::Evaluate(inOut, 0.2f), 1.0f - Easing::Evaluate(inOut, 0.8f), 2e-5f);
  }
}

// The InBack value pins the default overshoot s: t * t * ((s + 1) * t - s) at 0.5 is 0.125 * (1 -
// s), and -0.0876975 gives s = 1.70158.
TEST(TweenEasingTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},    {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710677f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.6f, 0.2f},        {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease) << " at " << c.t;
  }
}

TEST(TweenEasingTest, BackAndElasticOvershootAndTakeTheirParameters) {
  float outBackPeak = 0.0f;
  float outElasticPeak = 0.0f;
  // Samples t from 0.01 to 0.99 and keeps the highest value; a peak above 1 is overshoot, since
  // the curves end at exactly 1.
  for (int i = 1; i < 100; ++i) {
    outBackPeak = std::max(outBackPeak, Easing::Evaluate(Ease::OutBack, i / 100.0f));
    outElasticPeak = std::max(outElasticPeak, Easing::Evaluate(Ease::OutElastic, i / 100.0f));
  }
  EXPECT_GT(outBackPeak, 1.05f);
  EXPECT_GT(outElasticPeak, 1.1f);

  // No overshoot gives a plain cubic; a bigger one swings further.
  EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f, NAN), 0.125f, 1e-6f);
  // InBack dips below zero before it rises, so further means lower: at 0.3 it is 0.09 * (1.2 - 3)
  // = -0.162 with overshoot 3, and about -0.08 with the default.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f, NAN), Easing::Evaluate(Ease::InBack, 0.3f));
  // Elastic period: a shorter one oscillates faster; amplitudes under 1 are raised to 1.
  EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.2f, 1.0f, 0.1f), Easing::Evaluate(Ease::OutElastic, 0.2f));
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutElastic, 0.2f, 0.5f, NAN),
                  Easing::Evaluate(Ease::OutElastic, 0.2f));
}

}  // namespace
}  // namespace Engine
