/*
 * Tests how bodies and colliders of different shapes meet: resting, striking a side, colliding
 * with each other, sliding with friction, and passing through on ignored layers. The fixture
 * builds a platform and a moving body from enum values, which lets parameterised suites combine
 * shapes freely. A test sets velocities, runs a fixed number of 0.02 s steps, then reads body
 * state and the contact logs attached beforehand. The last test checks which outlines a prism
 * accepts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Collider;
using Engine::Rigidbody;
using Engine::Vector3;

enum class Ground { Box, Cylinder, Hexagon, Triangle };
enum class Mover { Sphere, Capsule, Box };

// The switch has no default, so compilers can warn when a new enumerator lacks a name.
const char* GroundName(Ground g) {
  switch (g) {
    case Ground::Box:
      return "box";
    case Ground::Cylinder:
      return "cylinder";
    case Ground::Hexagon:
      return "hexagon";
    case Ground::Triangle:
      return "triangle";
  }
  return "?";
}

class PhysicsContactTest : public PhysicsTest::PhysicsFixture {
 protected:
  // A platform of the given shape, 1 thick, wide `radius` (half-width for the box), its centre at y.
  Collider& MakeGround(Ground shape, float radius, float height, Vector3 at) {
    Engine::GameObject& go = Object(GroundName(shape), at);
    switch (shape) {
      case Ground::Box: {
        auto& box = go.AddComponent<Engine::BoxCollider>();
        box.SetSize(Vector3(2.0f * radius, height, 2.0f * radius));
        return box;
      }
      case Ground::Cylinder: {
        auto& cylinder = go.AddComponent<Engine::CylinderCollider>();
        cylinder.SetRadius(radius);
        cylinder.SetHeight(height);
        return cylinder;
      }
      case Ground::Hexagon:
      case Ground::Triangle: {
        auto& prism = go.AddComponent<Engine::PrismCollider>();
        // EXPECT is required here, because ASSERT returns without a value and cannot be used in a
        // function that returns a reference. The radius runs to the corners, so a prism's faces
        // lie closer to its axis than that.
        EXPECT_TRUE(prism.SetRegularPolygon(shape == Ground::Hexagon ? 6 : 3, radius));
        prism.SetHeight(height);
        return prism;
      }
    }
    throw std::logic_error("unknown ground");
  }
  // A dynamic body whose lowest point is `bottom` below its origin.
  Collider& MakeMover(Mover shape, Vector3 at, float& bottom) {
    Engine::GameObject& go = Object("mover", at);
    Collider* collider = nullptr;
    switch (shape) {
      case Mover::Sphere: {
        auto& sphere = go.AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(0.5f);
        bottom = 0.5f;
        collider = &sphere;
        break;
      }
      case Mover::Capsule: {
        auto& capsule = go.AddComponent<Engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        // The height includes both round ends, hence a bottom of 1.0 and not 1.3.
        capsule.SetHeight(2.0f);
        bottom = 1.0f;
        collider = &capsule;
        break;
      }
      case Mover::Box: {
        // Keeps its default size, a unit cube, so the bottom is half a unit down.
        auto& box = go.AddComponent<Engine::BoxCollider>();
        bottom = 0.5f;
        collider = &box;
        break;
      }
    }
    go.AddComponent<Rigidbody>();
    return *collider;
  }
};

struct RestCase {
  Ground ground;
  Mover mover;
};

class PhysicsRestTest : public PhysicsContactTest, public ::testing::WithParamInterface<RestCase> {};

// Dropped onto a platform, a body comes to rest on its top face and reports one collision enter,
// with the contact on the platform's top, to both objects.
TEST_P(PhysicsRestTest, DroppedBodyRestsOnTopAndCollidesOnce) {
  const RestCase c = GetParam();
  // A centre at -0.5 with height 1 puts the top face at y = 0, the level that the checks below
  // compare with.
  Collider& ground = MakeGround(c.ground, 3.0f, 1.0f, Vector3(0.0f, -0.5f, 0.0f));
  float bottom = 0.0f;
  Collider& mover = MakeMover(c.mover, Vector3(0.3f, 2.0f, 0.2f), bottom);
  PhysicsTest::ContactLog& moverLog = Log(mover);
  PhysicsTest::ContactLog& groundLog = Log(ground);
  // Three seconds: the fall takes roughly half a second, and the rest shows that the body stays
  // put without a second enter.
  Steps(150);

  Vector3 p = mover.transform().Position();
  EXPECT_NEAR(p.y - bottom, 0.0f, 1e-4f);
  EXPECT_NEAR(p.x, 0.3f, 1e-5f);
  EXPECT_NEAR(p.z, 0.2f, 1e-5f);
  EXPECT_NEAR(mover.AttachedRigidbody()->Velocity().y, 0.0f, 1e-4f);

  ASSERT_EQ(moverLog.collisions.size(), 1u);
  ASSERT_EQ(groundLog.collisions.size(), 1u);
  const Engine::Collision& hit = moverLog.collisions[0];
  EXPECT_EQ(hit.collider, &ground);
  EXPECT_EQ(hit.gameObject, &ground.gameObject());
  // The collision describes the other party, and the platform has no body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  // A single point is reported even for a box lying flat, placed under the body's centre.
  ASSERT_EQ(hit.ContactCount(), 1u);
  EXPECT_NEAR(hit.GetContact(0).point.x, 0.3f, 1e-3f);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.GetContact(0).point.z, 0.2f, 1e-3f);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4f);
  // The bound also suits the capsule, whose lower end starts at y = 1: falling 1 m gives sqrt(2 *
  // 9.81 * 1) = 4.43, still beyond 4.
  EXPECT_LT(hit.relativeVelocity.y, -4.0f);  // falling about 1.5 m

  const Engine::Collision& seen = groundLog.collisions[0];
  EXPECT_EQ(seen.collider, &mover);
  EXPECT_EQ(seen.rigidbody, mover.AttachedRigidbody());
  // Both sides share one point, but normal and relative velocity are mirrored, as each object sees
  // the hit from its own side.
  EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_EQ(seen.GetContact(0).point, hit.GetContact(0).point);
  EXPECT_FLOAT_EQ(seen.relativeVelocity.y, -hit.relativeVelocity.y);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRestTest,
    ::testing::Values(RestCase{Ground::Box, Mover::Sphere}, RestCase{Ground::Box, Mover::Capsule},
                      RestCase{Ground::Box, Mover::Box}, RestCase{Ground::Cylinder, Mover::Sphere},
                      RestCase{Ground::Cylinder, Mover::Capsule}, RestCase{Ground::Hexagon, Mover::Sphere},
                      RestCase{Ground::Hexagon, Mover::Capsule}, RestCase{Ground::Triangle, Mover::Capsule},
                      RestCase{Ground::Triangle, Mover::Box}));

struct SideCase {
  std::string name;
  Ground ground;
  Vector3 towards;  // unit direction from the wall's axis to the ball
  // Measured from the axis along `towards`. For prisms it is the radius times the cosine of half a
  // side's angle: 2 * cos 30° = 1.732 for the hexagon, 2 * cos 60° = 1 for the triangle.
  float faceDistance;
  bool ballFirst;  // created before the wall: the pair's sides swap
};

class PhysicsSideHitTest : public PhysicsContactTest, public ::testing::WithParamInterface<SideCase> {};

// A ball thrown at a wall's side face touches it on the face, with the face's outward normal.
TEST_P(PhysicsSideHitTest, ContactLiesOnTheFaceStruck) {
  const SideCase c = GetParam();
  float bottom = 0.0f;
  Collider* ball = nullptr;
  if (c.ballFirst) ball = &MakeMover(Mover::Sphere, c.towards * 5.0f, bottom);
  Collider& wall = MakeGround(c.ground, 2.0f, 2.0f, Vector3::Zero());
  if (!c.ballFirst) ball = &MakeMover(Mover::Sphere, c.towards * 5.0f, bottom);
  Rigidbody& body = *ball->AttachedRigidbody();
  body.SetUseGravity(false);
  // Without gravity the ball keeps to y = 0, the middle of the wall's height, and meets the side
  // face squarely.
  body.SetVelocity(c.towards * -5.0f);
  PhysicsTest::ContactLog& log = Log(*ball);
  // In 1.2 s the ball could travel 6 units, more than the 5 to the axis, so one that was not
  // stopped would show up beyond the face.
  Steps(60);

  ASSERT_EQ(log.collisions.size(), 1u);
  const Engine::ContactPoint& contact = log.collisions[0].GetContact(0);
  EXPECT_EQ(log.collisions[0].collider, &wall);
  EXPECT_EQ(contact.thisCollider, ball);
  Vector3 expected = c.towards * c.faceDistance;
  EXPECT_NEAR(contact.point.x, expected.x, 1e-3f);
  EXPECT_NEAR(contact.point.y, expected.y, 1e-3f);
  EXPECT_NEAR(contact.point.z, expected.z, 1e-3f);
  EXPECT_NEAR(Vector3::Dot(contact.normal, c.towards), 1.0f, 1e-4f);
  // Stopped against the face, not through it.
  EXPECT_NEAR(Vector3::Dot(ball->transform().Position(), c.towards), c.faceDistance + 0.5f, 1e-4f);
  EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 1e-4f);
}

// Has unit length (0.25 + 0.75 = 1), which the dot products need in order to yield true distances
// and a cosine of 1.
const Vector3 kHexFace(0.5f, 0.0f, 0.8660254f);  // the outward normal of the hexagon's first side

INSTANTIATE_TEST_SUITE_P(
    Faces, PhysicsSideHitTest,
    ::testing::Values(SideCase{"BoxMinusX", Ground::Box, Vector3(-1.0f, 0.0f, 0.0f), 2.0f, false},
                      SideCase{"BoxPlusZBallFirst", Ground::Box, Vector3(0.0f, 0.0f, 1.0f), 2.0f, true},
                      SideCase{"CylinderSide", Ground::Cylinder, Vector3(0.6f, 0.0f, -0.8f), 2.0f, false},
                      SideCase{"HexagonSide", Ground::Hexagon, kHexFace, 2.0f * 0.8660254f, false},
                      SideCase{"HexagonSideBallFirst", Ground::Hexagon, kHexFace, 2.0f * 0.8660254f, true},
                      SideCase{"TriangleSide", Ground::Triangle, Vector3(0.0f, 0.0f, -1.0f), 1.0f, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsContactTest, DynamicSpheresMeetWithoutBounceAndKeepMomentum) {
  Engine::SphereCollider& light = Shape<Engine::SphereCollider>("light", Vector3(-2.0f, 0.0f, 0.0f));
  Engine::SphereCollider& heavy = Shape<Engine::SphereCollider>("heavy", Vector3(1.0f, 0.0f, 0.0f));
  Rigidbody& a = Body(light, false);
  Rigidbody& b = Body(heavy, false);
  b.SetMass(2.0f);
  a.SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
  PhysicsTest::ContactLog& log = Log(heavy);
  // The surfaces start 2 apart and close at 3 per second, so they meet after about 34 steps; the
  // others show them moving on together.
  Steps(60);
  // Perfectly inelastic: both move on at the common velocity (1 * 3 + 2 * 0) / 3 = 1.
  EXPECT_NEAR(a.Velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.Velocity().x, 1.0f, 1e-4f);
  // Both radii are 0.5, so centres closer than 1 would mean that the spheres sank into each other.
  EXPECT_GE(Vector3::Distance(light.transform().Position(), heavy.transform().Position()), 1.0f - 1e-4f);
  ASSERT_EQ(log.collisions.size(), 1u);
  EXPECT_EQ(log.collisions[0].rigidbody, &a);
  // Relative velocity is the receiver's minus the other's, taken before the impact: 0 - 3 = -3.
  EXPECT_NEAR(log.collisions[0].relativeVelocity.x, -3.0f, 1e-4f);
}

struct FrictionCase {
  float friction;
  // With 0.5 each step takes 0.5 * 9.81 * 0.02 = 0.0981, leaving 2.019 after ten. With 20 one step
  // could take 3.924, more than the speed of 3, so the loss is capped at a standstill.
  float speedAfterTenSteps;
};

class PhysicsFrictionTest : public PhysicsContactTest, public ::testing::WithParamInterface<FrictionCase> {};

// Resting on the ground, each step's normal impulse is g * dt, so friction takes mu * g * dt per step.
TEST_P(PhysicsFrictionTest, SlidingBodyLosesFrictionTimesNormalImpulse) {
  const FrictionCase c = GetParam();
  Collider& ground = MakeGround(Ground::Box, 10.0f, 1.0f, Vector3(0.0f, -0.5f, 0.0f));
  ground.SetFriction(c.friction);
  float bottom = 0.0f;
  // Starting at its own radius above the top, the ball touches from the first step, so friction
  // acts in all ten.
  Collider& ball = MakeMover(Mover::Sphere, Vector3(0.0f, 0.5f, 0.0f), bottom);
  ball.SetFriction(c.friction);
  ball.AttachedRigidbody()->SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
  Steps(10);
  EXPECT_NEAR(ball.AttachedRigidbody()->Velocity().x, c.speedAfterTenSteps, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Coefficients, PhysicsFrictionTest,
                         ::testing::Values(FrictionCase{0.0f, 3.0f},
                                           FrictionCase{0.5f, 3.0f - 10 * 0.5f * 9.81f * 0.02f},
                                           FrictionCase{20.0f, 0.0f}));  // friction stops, never reverses

}  // namespace

namespace {

TEST_F(PhysicsContactTest, IgnoredLayersPassThroughEachOtherAndRaiseNothing) {
  world.IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
  Engine::SphereCollider& a = Shape<Engine::SphereCollider>("a", Vector3(-2.0f, 0.0f, 0.0f));
  Engine::SphereCollider& b = Shape<Engine::SphereCollider>("b", Vector3(2.0f, 0.0f, 0.0f));
  Engine::BoxCollider& zone = Shape<Engine::BoxCollider>("zone", Vector3::Zero(), true);
  a.gameObject().SetLayer(8);
  b.gameObject().SetLayer(9);
  // The trigger shares b's layer, so ignoring the pair must silence trigger events for a as well
  // as collisions.
  zone.gameObject().SetLayer(9);
  Body(a, false).SetVelocity(Vector3(5.0f, 0.0f, 0.0f));
  Body(b, false).SetVelocity(Vector3(-5.0f, 0.0f, 0.0f));
  PhysicsTest::ContactLog& log = Log(a);
  Steps(40);  // 4 m each: they cross
  EXPECT_NEAR(a.transform().Position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.transform().Position().x, -2.0f, 1e-4f);
  EXPECT_TRUE(log.collisions.empty());
  EXPECT_TRUE(log.entered.empty());

  world.IgnoreLayerCollision(8, 9, false);
  // Going back, a covers 2 units from x = 2 and reaches the zone at the origin. Meanwhile b drifts
  // on from -2 to -4, so the zone is all that a can enter.
  a.AttachedRigidbody()->SetVelocity(Vector3(-5.0f, 0.0f, 0.0f));
  Steps(20);
  EXPECT_EQ(log.entered, std::vector<std::string>{"zone"});
}

}  // namespace

namespace {

using Engine::Vector2;

TEST_F(PhysicsContactTest, PrismOutlineMustBeConvexAndIsKeptCounterClockwise) {
  Engine::LogCapture log;
  auto& prism = Object("prism").AddComponent<Engine::PrismCollider>();
  // Copied, so that the default outline can still be compared after the refused calls.
  const std::vector<Vector2> hexagon = prism.Polygon();
  // The star is the subtle case: all its corners turn the same way, as in a convex outline, yet
  // its edges cross. Checking the turns alone would let it through.
  const std::vector<std::vector<Vector2>> refused = {
      {{0, 0}, {1, 0}},                                                // too few corners
      {{0, 0}, {1, 0}, {2, 0}},                                        // no area
      {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}},                     // concave
      {{0, 1}, {0.6f, -0.8f}, {-1, 0.3f}, {1, 0.3f}, {-0.6f, -0.8f}},  // a star
  };
  for (const auto& outline : refused) EXPECT_FALSE(prism.SetPolygon(outline));
  EXPECT_EQ(log.Count(Engine::LogType::Error), refused.size());
  EXPECT_EQ(prism.Polygon().size(), hexagon.size()) << "a refused outline keeps the old one";

  ASSERT_TRUE(prism.SetPolygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));  // clockwise
  const auto& p = prism.Polygon();
  // Sums the cross products of successive corners, which gives twice the signed area. The square
  // as passed in would give -2; a positive result shows that its corners were reversed when
  // stored.
  float area2 = 0.0f;
  for (size_t i = 0; i < p.size(); ++i)
    area2 += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  EXPECT_GT(area2, 0.0f);
}

}  // namespace
