/*
 * Checks that a follower puts its object on a spline at a given percent and, in dynamic
 * orientation, turns it along the curve. SetPercent moves the object at once, while changes to the
 * spline itself are picked up when a frame runs. The follower's object starts with a rotation of
 * its own, so the tests can tell a rotation that was left alone from one that was written.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/log/LogCapture.h"
#include "tests/engine/spline/SplineTestSupport.h"

namespace Engine {
namespace {

using Engine::testing::Near;
using SplineTest::SplineFixture;

class SplineFollowerTest : public SplineFixture {
 protected:
  SplineFollower& MakeFollower(SplineComputer& spline) {
    GameObject& fist = context.scene().CreateGameObject("Fist");
    // Set before the follower is added, so a follower that does not orient must still show this
    // rotation later.
    fist.transform().SetRotation(start);
    return fist.AddComponent<SplineFollower>(&spline);
  }
  const Quaternion start = Quaternion::Euler(10.0f, 20.0f, 30.0f);
};

// An arm from a player at (5, 0, 0) turned to face world +X, bent towards its right (world -Z).
TEST_F(SplineFollowerTest, PlacesAndOrientsAtStartMiddleAndEnd) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {1, 0, 1}, {0, 0, 2}}, {5, 0, 0}, Quaternion::Euler(0, 90, 0));
  struct Case {
    float percent;
    Vector3 position;
  };
  // The middle point (1, 0, 1) turned by 90 degrees about Y is (1, 0, -1), which added to (5, 0,
  // 0) gives (6, 0, -1).
  const Case cases[] = {{0.0f, {5, 0, 0}}, {0.5f, {6, 0, -1}}, {1.0f, {7, 0, 0}}};
  for (SplineOrientation mode : {SplineOrientation::None, SplineOrientation::Dynamic}) {
    SplineFollower& follower = MakeFollower(arm);
    follower.SetOrientation(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "percent " << c.percent << " dynamic " << (mode != SplineOrientation::None));
      follower.SetPercent(c.percent);
      // No frame is stepped before this read, so SetPercent must already have moved the object.
      Transform& t = follower.transform();
      EXPECT_TRUE(Near(t.Position(), c.position, 2e-3f));
      if (mode == SplineOrientation::None) {
        EXPECT_EQ(t.Rotation(), start);
      } else {
        EXPECT_TRUE(Near(t.Forward(), arm.Evaluate(c.percent).direction, 1e-5f));
        EXPECT_TRUE(Near(t.Up(), Vector3::Up(), 1e-5f)) << "a flat arm keeps the fist upright";
      }
    }
  }
  // Halfway the bent arm runs straight along the player's facing.
  SplineFollower& follower = MakeFollower(arm);
  follower.SetOrientation(SplineOrientation::Dynamic);
  follower.SetPercent(0.5f);
  EXPECT_TRUE(Near(follower.transform().Forward(), Vector3::Right(), 2e-3f));
}

TEST_F(SplineFollowerTest, KeepsUpWithTheSplineEveryFrame) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 1}});
  SplineFollower& follower = MakeFollower(arm);
  follower.SetPercent(1.0f);
  // Both the end point and the spline's object move after the percent was set. The new end is (1,
  // 0, 0) + (0, 0, 3) = (1, 0, 3).
  arm.SetPointPosition(1, {0, 0, 3});
  arm.transform().SetPosition({1, 0, 0});
  Step();
  EXPECT_TRUE(Near(follower.transform().Position(), {1, 0, 3}));
}

TEST_F(SplineFollowerTest, DisabledFollowerAndBadInputLeaveTheObjectAlone) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 2}});
  SplineFollower& follower = MakeFollower(arm);
  follower.SetPercent(0.5f);
  LogCapture log;
  follower.SetPercent(std::nanf(""));
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  // NaN is refused and the old percent stays, while 3.0 is clamped to 1.
  EXPECT_EQ(follower.Percent(), 0.5f);
  follower.SetPercent(3.0f);
  EXPECT_EQ(follower.Percent(), 1.0f);
  // The object was last placed at percent 1. Neither the new percent nor a frame may pull it back
  // to the start.
  follower.SetEnabled(false);
  follower.SetPercent(0.0f);
  Step();
  EXPECT_TRUE(Near(follower.transform().Position(), {0, 0, 2}));
}

TEST_F(SplineFollowerTest, SplineWithoutLengthKeepsTheRotation) {
  // With both points in one place the curve has no direction to face along, so only the position
  // is written.
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 0}}, {2, 0, 0});
  SplineFollower& follower = MakeFollower(arm);
  follower.SetOrientation(SplineOrientation::Dynamic);
  follower.SetPercent(1.0f);
  EXPECT_EQ(follower.transform().Rotation(), start);
  EXPECT_TRUE(Near(follower.transform().Position(), {2, 0, 0}));
}

}  // namespace
}  // namespace Engine
