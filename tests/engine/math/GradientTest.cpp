#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/math/MathTestHelpers.h"

namespace Engine {
namespace {

using testing::Near;

class GradientTest : public ::testing::Test {
 protected:
  // Red at 0.25, green at 0.5, blue at 1; alpha 1 at 0 fading to 0 at 1.
  void SetUp() override {
    gradient.SetKeys({{Color::Blue(), 1.0f}, {Color::Red(), 0.25f}, {Color::Green(), 0.5f}},  // unsorted
                     {{0.0f, 1.0f}, {1.0f, 0.0f}});
  }
  Gradient gradient;
};

TEST_F(GradientTest, KeysAreSortedByTime) {
  const auto& keys = gradient.ColorKeys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].time, 0.25f);
  EXPECT_EQ(keys[1].time, 0.5f);
  EXPECT_EQ(keys[2].time, 1.0f);
  EXPECT_EQ(gradient.AlphaKeys().front().time, 0.0f);
}

TEST_F(GradientTest, BlendEvaluatesKeysAndBetween) {
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {
      {-1.0f, {1, 0, 0, 1}},  // clamped to 0, before the first colour key
      {0.0f, {1, 0, 0, 1}},
      {0.1f, {1, 0, 0, 0.9f}},    // before the first key the first key holds
      {0.25f, {1, 0, 0, 0.75f}},  // exactly on a key
      {0.375f, {0.5f, 0.5f, 0, 0.625f}},
      {0.5f, {0, 1, 0, 0.5f}},
      {0.75f, {0, 0.5f, 0.5f, 0.25f}},
      {1.0f, {0, 0, 1, 0}},
      {2.0f, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(gradient.Evaluate(c.t), c.expected, 1e-5f)) << "t=" << c.t;
}

TEST_F(GradientTest, FixedModeSteps) {
  gradient.SetMode(GradientMode::Fixed);
  struct Case {
    float t;
    Color expected;
  };
  // The first key whose time is greater than t; alpha steps the same way.
  const Case cases[] = {
      {0.0f, {1, 0, 0, 0}},  {0.1f, {1, 0, 0, 0}}, {0.25f, {0, 1, 0, 0}}, {0.3f, {0, 1, 0, 0}},
      {0.49f, {0, 1, 0, 0}}, {0.5f, {0, 0, 1, 0}}, {0.9f, {0, 0, 1, 0}},  {1.0f, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(gradient.Evaluate(c.t), c.expected, 1e-5f)) << "t=" << c.t;
}

TEST(GradientDefaultsTest, DefaultAndEmptyKeysAreOpaqueWhite) {
  Gradient g;
  for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_TRUE(Near(g.Evaluate(t), Color::White()));
  g.SetKeys({}, {});
  for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_TRUE(Near(g.Evaluate(t), Color::White()));
  g.SetKeys({{Color::Red(), 0.5f}}, {});
  EXPECT_TRUE(Near(g.Evaluate(0.9f), Color::Red()));
}

TEST(GradientDefaultsTest, MoreThanEightKeysAreDropped) {
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  for (int i = 0; i < 12; ++i) {
    float t = i / 11.0f;
    colors.push_back({Color(t, 0, 0, 1), t});
    alphas.push_back({t, t});
  }
  Gradient g;
  g.SetKeys(colors, alphas);
  EXPECT_EQ(g.ColorKeys().size(), 8u);
  EXPECT_EQ(g.AlphaKeys().size(), 8u);
  // The first eight given are kept: past key 7 (t = 7/11) the last kept key holds.
  EXPECT_TRUE(Near(g.Evaluate(1.0f), Color(7 / 11.0f, 0, 0, 7 / 11.0f), 1e-5f));
  EXPECT_TRUE(Near(g.Evaluate(3 / 11.0f), Color(3 / 11.0f, 0, 0, 3 / 11.0f), 1e-5f));
}

TEST(GradientDefaultsTest, KeysWithEqualTimesAndOutOfRangeTimes) {
  Gradient g;
  // Two keys at the same time make a hard edge; times outside [0, 1] are clamped onto it.
  g.SetKeys({{Color::Red(), -2.0f}, {Color::Red(), 0.5f}, {Color::Blue(), 0.5f}, {Color::Blue(), 3.0f}},
            {{1.0f, 0.0f}});
  EXPECT_TRUE(Near(g.Evaluate(0.49f), Color::Red()));
  EXPECT_TRUE(Near(g.Evaluate(0.5f), Color::Blue()));
  EXPECT_TRUE(Near(g.Evaluate(0.0f), Color::Red()));
  EXPECT_TRUE(Near(g.Evaluate(1.0f), Color::Blue()));
  EXPECT_TRUE(g.Evaluate(std::nanf("")).IsFinite());
}

}  // namespace
}  // namespace Engine
