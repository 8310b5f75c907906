#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"

namespace Engine {
namespace {

TEST(RandomGeneratorTest, MatchesTheReferenceAlgorithm) {
  // Known-answer values: any platform or compiler must reproduce these exactly.
  RandomGenerator g(0);
  g.SetState({1, 2, 3, 4});
  EXPECT_EQ(g.NextUInt(), 11520u);
  EXPECT_EQ(g.NextUInt(), 0u);
  EXPECT_EQ(g.NextUInt(), 5927040u);
  // Seeding goes through splitmix64, whose first outputs from 0 are e220a8397b1dcdaf, 6e789e6aa1b965f4.
  RandomGenerator s(0);
  RandomGenerator::State expected{0x7b1dcdafu, 0xe220a839u, 0xa1b965f4u, 0x6e789e6au};
  EXPECT_EQ(s.GetState(), expected);
}

TEST(RandomGeneratorTest, SameSeedSameSequence) {
  RandomGenerator a(1234), b(1234), c(1235);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);
  // Reseeding restarts the sequence; saving the state resumes it.
  a.InitState(99);
  std::vector<float> first;
  for (int i = 0; i < 10; ++i) first.push_back(a.Value());
  RandomGenerator::State mid = a.GetState();
  int next = a.Range(0, 1000);
  a.InitState(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Value(), first[i]);
  a.SetState(mid);
  EXPECT_EQ(a.Range(0, 1000), next);
}

TEST(RandomGeneratorTest, IntRangeExcludesMaxAndCoversEveryValue) {
  RandomGenerator g(7);
  struct Case {
    int min, max;
  };
  const Case cases[] = {{0, 2}, {-3, 4}, {100, 200}, {0, 32}, {-10, -7}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      int v = g.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

TEST(RandomGeneratorTest, IntRangeEdgeCases) {
  RandomGenerator g(3);
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(7, 3), 7);  // max below min gives min
  EXPECT_EQ(g.Range(INT_MAX, INT_MAX), INT_MAX);
  EXPECT_EQ(g.Range(0, 1), 0);
  // The whole int range: no overflow, max never returned, both signs reached.
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    int v = g.Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(g.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  for (int i = 0; i < 100; ++i) {
    int v = g.Range(INT_MIN, INT_MIN + 2);
    ASSERT_TRUE(v == INT_MIN || v == INT_MIN + 1);
  }
}

TEST(RandomGeneratorTest, IntRangeIsRoughlyUniform) {
  RandomGenerator g(2024);
  std::array<int, 10> counts{};
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) ++counts[g.Range(0, 10)];
  for (int c : counts) {
    EXPECT_GT(c, draws / 10 * 0.9);
    EXPECT_LT(c, draws / 10 * 1.1);
  }
  // Span 3 * 2^30: a plain modulo would hit the lowest 2^30 values twice as often (half of all draws
  // instead of a third). Rejection keeps it uniform.
  const int lowEnd = INT_MIN + (1 << 30);
  int low = 0;
  for (int i = 0; i < draws; ++i) low += g.Range(INT_MIN, 1 << 30) < lowEnd ? 1 : 0;
  EXPECT_NEAR(low, draws / 3.0, draws * 0.02);
}

TEST(RandomGeneratorTest, FloatsStayInsideBounds) {
  RandomGenerator g(11);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    float r = g.Range(2.0f, 3.0f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 3.0f);
    float swapped = g.Range(3.0f, -1.0f);  // result between the two bounds either way
    ASSERT_GE(swapped, -1.0f);
    ASSERT_LE(swapped, 3.0f);
    float tiny = g.Range(0.1f, 0.3f);
    ASSERT_GE(tiny, 0.1f);
    ASSERT_LE(tiny, 0.3f);
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  EXPECT_EQ(g.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomGeneratorTest, GeometricDraws) {
  RandomGenerator g(5);
  for (int i = 0; i < 2000; ++i) {
    Vector2 c = g.InsideUnitCircle();
    ASSERT_LE(c.SqrMagnitude(), 1.0f);
    Vector3 s = g.InsideUnitSphere();
    ASSERT_LE(s.SqrMagnitude(), 1.0f);
    Vector3 on = g.OnUnitSphere();
    ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
    Quaternion q = g.Rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

TEST(RandomTest, FacadeUsesOneSeedableGenerator) {
  EXPECT_EQ(&Random::Generator(), &Random::Generator());
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 5));
  float value = Random::Value();
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 5), first[i]);
  EXPECT_EQ(Random::Value(), value);
  // The facade and a private generator with the same seed agree.
  RandomGenerator own(42);
  Random::InitState(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(-100, 100), own.Range(-100, 100));
  Random::InitState(-1);  // negative seeds are fine
  EXPECT_GE(Random::Range(0.0f, 1.0f), 0.0f);
}

}  // namespace
}  // namespace Engine
