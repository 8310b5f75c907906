#include <gtest/gtest.h>

#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "tests/engine/spline/SplineTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Engine {
namespace {

using SplineTest::SplineFixture;

class SplineAllocationTest : public SplineFixture {};

// While aiming, the arm's points move every frame and the trajectory and tube are rebuilt from
// them: after the first frame none of it touches the heap.
TEST_F(SplineAllocationTest, BendingTheArmEveryFrameAllocatesNothing) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}});
  TubeGenerator& tube = arm.gameObject().AddComponent<TubeGenerator>();
  Vector3 line[48];
  auto frame = [&](int i) {
    float reach = 1.0f + 0.01f * static_cast<float>(i);
    arm.SetPointPosition(1, {0.02f * static_cast<float>(i), 0, reach * 0.5f});
    arm.SetPointPosition(2, {0, 0, reach});
    arm.EvaluatePositions(line, 0.0f, 47.0f / 48.0f);
    tube.SetClipTo(static_cast<float>(i % 10) / 10.0f + 0.05f);
    tube.Rebuild();
  };
  frame(0);
  ::Testing::AllocationCounter allocations;
  for (int i = 1; i < 100; ++i) frame(i);
  EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
}  // namespace Engine
