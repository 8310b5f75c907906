/*
 * Checks that running a frame spreads a line renderer's points evenly along the spline on the same
 * object.
 */
#include "engine/spline/SplineLine.h"

#include "tests/engine/spline/SplineTestSupport.h"

namespace Engine {
namespace {

using Engine::testing::Near;
using SplineTest::SplineFixture;

class SplineLineTest : public SplineFixture {};

TEST_F(SplineLineTest, WritesTheLinesPointsAlongTheSpline) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 4}}, {1, 0, 0});
  LineRenderer& line = arm.gameObject().AddComponent<LineRenderer>(5);
  arm.gameObject().AddComponent<SplineLine>();
  Step();
  // Five points over a length of 4 lie 1 apart, shifted by the object's x of 1.
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(Near(line.GetPosition(i), {1, 0, static_cast<float>(i)}));
  line.SetUseWorldSpace(false);
  Step();
  EXPECT_TRUE(Near(line.GetPosition(4), {0, 0, 4})) << "local to the line's object";
}

}  // namespace
}  // namespace Engine
