/*
 * Checks the curve that a spline computer draws through its points, both in world space and in the
 * local space of its object. Points are given in local space, percents run from 0 to 1 by length
 * along the curve, and the object's transform is applied on top for the world results. The cases
 * that bend, stack or crowd the points guard the shape against kinks, loops and uneven spacing.
 * Bad input is expected to log an error and leave the curve as it was.
 */
#include "engine/spline/SplineComputer.h"

#include <cmath>
#include <vector>

#include "engine/log/LogCapture.h"
#include "tests/engine/spline/SplineTestSupport.h"

namespace Engine {
namespace {

using Engine::testing::Near;
using SplineTest::SplineFixture;

class SplineComputerTest : public SplineFixture {};

TEST_F(SplineComputerTest, EndpointsAndMidpointInWorldSpace) {
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    Vector3 mid;  // local
  };
  const Case cases[] = {
      {"straight", {{0, 0, 0}, {0, 0, 2}}, {0, 0, 1}},
      {"straight, three points", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, {0, 0, 1}},
      // Symmetric about its middle point, so halfway along it is that point.
      {"bent", {{0, 0, 0}, {1, 0, 1}, {0, 0, 2}}, {1, 0, 1}},
      // Halfway by length, not by point index.
      {"uneven", {{0, 0, 0}, {0, 0, 0.2f}, {0, 0, 2}}, {0, 0, 1}},
  };
  const Vector3 position{5.0f, 1.0f, -2.0f};
  const Quaternion rotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);  // local +Z is world +X
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // MakeSpline takes an initializer list, so a case's vector goes in through SetPoints
    // afterwards.
    SplineComputer& spline = MakeSpline({}, position, rotation);
    spline.SetPoints(c.points);
    // For the bent case, local (1, 0, 1) turns into (1, 0, -1) and lands at (5, 1, -2) + (1, 0,
    // -1) = (6, 1, -3).
    auto world = [&](Vector3 local) { return position + rotation * local; };
    EXPECT_TRUE(Near(spline.EvaluatePosition(0.0f), world(c.points.front()), 1e-5f));
    EXPECT_TRUE(Near(spline.EvaluatePosition(1.0f), world(c.points.back()), 1e-5f));
    // The middle has to be found by length, so it gets a looser tolerance than the ends, which
    // must hit their points.
    EXPECT_TRUE(Near(spline.EvaluatePosition(0.5f), world(c.mid), 2e-3f));
    // Out-of-range percents clamp.
    EXPECT_TRUE(Near(spline.EvaluatePosition(-1.0f), world(c.points.front()), 1e-5f));
    EXPECT_TRUE(Near(spline.EvaluatePosition(7.0f), world(c.points.back()), 1e-5f));
  }
}

TEST_F(SplineComputerTest, EvenPercentsAreEvenlySpacedAlongTheCurve) {
  SplineComputer& spline = MakeSpline({{0, 0, 0}, {1.5f, 0, 0.5f}, {0.2f, 0, 2.5f}});
  const int n = 20;
  float step = spline.Length() / n;
  Vector3 previous = spline.EvaluatePosition(0.0f);
  for (int i = 1; i <= n; ++i) {
    Vector3 p = spline.EvaluatePosition(static_cast<float>(i) / n);
    // This compares a straight chord with a step of arc length. A chord is never longer than its
    // arc, and the 3% leaves room for that and for sampling error.
    EXPECT_NEAR(Vector3::Distance(previous, p), step, step * 0.03f) << "sample " << i;
    previous = p;
  }
}

// The arm's middle point sits on its start until the reach passes one unit: the curve must stay a
// straight arm from the player, not swing behind it.
TEST_F(SplineComputerTest, PointsOnTopOfEachOtherAddNoKink) {
  SplineComputer& spline = MakeSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 2}});
  // Starts below the smallest z on the arm, so the first sample passes the check that z never goes
  // back.
  float lastZ = -1.0f;
  for (int i = 0; i <= 10; ++i) {
    SplineSample s = spline.EvaluateLocal(i / 10.0f);
    EXPECT_NEAR(s.position.x, 0.0f, 1e-6f);
    EXPECT_GE(s.position.z, lastZ);
    EXPECT_TRUE(Near(s.direction, Vector3::Forward(), 1e-5f));
    lastZ = s.position.z;
  }
  EXPECT_NEAR(spline.Length(), 2.0f, 1e-4f);
}

TEST_F(SplineComputerTest, BendingThePointsReshapesTheCurve) {
  SplineComputer& spline = MakeSpline({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
  // The version is how users of the spline notice a change, so it must rise on a real edit and
  // stay put on a repeated value.
  uint64_t version = spline.Version();
  spline.SetPointPosition(2, {1.0f, 0.0f, 2.0f});
  EXPECT_GT(spline.Version(), version);
  EXPECT_TRUE(Near(spline.EvaluatePosition(1.0f), {1.0f, 0.0f, 2.0f}));
  EXPECT_TRUE(Near(spline.PointPosition(2), {1.0f, 0.0f, 2.0f}));
  // Setting the same value again changes nothing.
  version = spline.Version();
  spline.SetPointPosition(2, {1.0f, 0.0f, 2.0f});
  EXPECT_EQ(spline.Version(), version);
}

// Sharply unequal spans are where a uniform Catmull-Rom loops over itself; the arm must not.
TEST_F(SplineComputerTest, NoLoopsWithUnevenSpans) {
  // The spans are about 0.11 and 2.7 long. A loop would show up as z stepping back, or as a
  // direction turned away from the diagonal (1, 0, 1).
  SplineComputer& spline = MakeSpline({{0, 0, 0}, {0.05f, 0, 0.1f}, {2.0f, 0, 2.0f}});
  Vector3 previous = spline.EvaluateLocal(0.0f).position;
  for (int i = 1; i <= 50; ++i) {
    SplineSample s = spline.EvaluateLocal(i / 50.0f);
    EXPECT_GT(s.position.z, previous.z - 1e-6f) << "sample " << i;
    EXPECT_GT(Vector3::Dot(s.direction, Vector3(1, 0, 1).Normalized()), 0.0f) << "sample " << i;
    previous = s.position;
  }
}

TEST_F(SplineComputerTest, EvaluatePositionsMatchesSingleEvaluations) {
  SplineComputer& spline = MakeSpline({{0, 0, 0}, {1, 0, 1}, {0, 0, 2}}, {1, 2, 3});
  Vector3 out[9];
  // The default range includes both ends, so nine outputs fall on i / 8.
  spline.EvaluatePositions(out);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Near(out[i], spline.EvaluatePosition(i / 8.0f), 1e-5f));
  // A sub-range, the way a trajectory samples i / count.
  spline.EvaluatePositions(out, 0.0f, 8.0f / 9.0f);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Near(out[i], spline.EvaluatePosition(i / 9.0f), 1e-5f));
}

TEST_F(SplineComputerTest, DegenerateSplinesSitAtTheirObject) {
  SplineComputer& empty = MakeSpline({}, {3, 0, 0});
  EXPECT_TRUE(Near(empty.EvaluatePosition(0.5f), {3, 0, 0}));
  EXPECT_EQ(empty.Evaluate(0.5f).direction, Vector3::Zero());
  EXPECT_EQ(empty.Length(), 0.0f);
  // Two points in the same place have no length, so each percent gives that one point: (3, 0, 0) +
  // (0, 1, 0) = (3, 1, 0).
  SplineComputer& single = MakeSpline({{0, 1, 0}, {0, 1, 0}}, {3, 0, 0});
  EXPECT_TRUE(Near(single.EvaluatePosition(1.0f), {3, 1, 0}));
  Vector3 out[3];
  single.EvaluatePositions(out);
  for (const Vector3& p : out) EXPECT_TRUE(Near(p, {3, 1, 0}));
}

TEST_F(SplineComputerTest, RefusesBadIndicesAndValues) {
  SplineComputer& spline = MakeSpline({{0, 0, 0}, {0, 0, 2}});
  // An index past the end, a NaN coordinate and a read past the end log one error each. The end of
  // the curve is then still at (0, 0, 2).
  LogCapture log;
  spline.SetPointPosition(2, Vector3::One());
  spline.SetPointPosition(1, {std::nanf(""), 0.0f, 0.0f});
  EXPECT_EQ(spline.PointPosition(5), Vector3::Zero());
  EXPECT_EQ(log.Count(LogType::Error), 3u);
  EXPECT_TRUE(Near(spline.EvaluatePosition(1.0f), {0, 0, 2}));
  spline.SetPointCount(3);
  EXPECT_EQ(spline.PointPosition(2), Vector3(0, 0, 2)) << "a new point starts on the last one";
}

}  // namespace
}  // namespace Engine
