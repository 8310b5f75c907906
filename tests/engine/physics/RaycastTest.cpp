/*
 * Casts rays at known shapes and compares the hit with values worked out by hand. The
 * parameterised suite builds one collider per case at the origin and checks distance, point,
 * normal and the cut-off at the maximum distance. The remaining tests put several colliders on one
 * line to check which of them is chosen, by layer, trigger setting and enabled state, and which
 * rays give no hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Collider;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::Ray;
using Engine::Vector3;

using Builder = std::function<Collider&(Engine::GameObject&)>;

struct RayCase {
  std::string name;
  // Returns the collider it added, so that the test can tell that the hit is on that one.
  Builder build;  // at the origin
  Ray ray;
  // Measured from the ray's origin to the near surface.
  float distance;
  Vector3 normal;
};

class PhysicsRaycastShapeTest : public PhysicsTest::PhysicsFixture,
                                public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycastShapeTest, HitsTheNearSurfaceWithItsNormal) {
  const RayCase& c = GetParam();
  Collider& target = c.build(Object("target"));
  auto hit = Physics::Raycast(c.ray, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &target);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(hit->point, c.ray.GetPoint(c.distance)), 0.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(hit->normal, c.normal), 0.0f, 1e-4f);
  // The range ends 0.01 short of the surface, a hundred times the tolerance above, so rounding
  // cannot turn this miss into a hit.
  EXPECT_FALSE(Physics::Raycast(c.ray, c.distance - 0.01f).has_value()) << "beyond maxDistance";
}

// SetSize takes full edge lengths: 2 puts the faces at -1 and 1, and a ray from z = -10 travels 9.
Collider& UnitBox(Engine::GameObject& go) {
  auto& box = go.AddComponent<Engine::BoxCollider>();
  box.SetSize(Vector3(2.0f, 2.0f, 2.0f));
  return box;
}
Collider& Sphere(Engine::GameObject& go) {
  auto& sphere = go.AddComponent<Engine::SphereCollider>();
  sphere.SetRadius(1.0f);
  return sphere;
}
// The height includes the round caps. Lying along z the capsule ends at z = -2, so the distance is
// 8; upright it shows its side at z = -1, so it is 9. The axis is captured by value because the
// builder runs after this function has returned.
Builder Capsule(Engine::CapsuleCollider::Axis axis) {
  return [axis](Engine::GameObject& go) -> Collider& {
    auto& capsule = go.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(1.0f);
    capsule.SetHeight(4.0f);
    capsule.SetDirection(axis);
    return capsule;
  };
}
Collider& Cylinder(Engine::GameObject& go) {
  auto& cylinder = go.AddComponent<Engine::CylinderCollider>();
  cylinder.SetRadius(1.0f);
  cylinder.SetHeight(2.0f);
  return cylinder;
}
// The radius of 1 reaches to the corners. A flat side faces -x at cos(30 degrees) = 0.8660254 from
// the centre, hence 10 - 0.8660254 in the side case.
Collider& Hexagon(Engine::GameObject& go) {
  auto& prism = go.AddComponent<Engine::PrismCollider>();
  prism.SetRegularPolygon(6, 1.0f);
  prism.SetHeight(2.0f);
  return prism;
}
// The ray for this box runs at z = 0.5 and meets the face at x = -0.9142, a distance of 9.0858. At
// z = 0 it would strike the edge between two faces, where the normal is not clear-cut.
Collider& TurnedBox(Engine::GameObject& go) {
  go.transform().SetEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
  return UnitBox(go);
}

// Centre (0, 0, 1) scaled by 2 and turned 90 degrees about y: a sphere of radius 1 around (2, 0, 0).
Collider& OffsetSphere(Engine::GameObject& go) {
  // No radius is set here: the expected 11 relies on the default of 0.5, which the scale of 2
  // turns into 1, putting the near surface at x = 1.
  go.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  go.transform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
  auto& sphere = go.AddComponent<Engine::SphereCollider>();
  sphere.SetCenter(Vector3(0.0f, 0.0f, 1.0f));
  return sphere;
}

const Ray kFromBack(Vector3(0.0f, 0.0f, -10.0f), Vector3::Forward());
const Ray kFromLeft(Vector3(-10.0f, 0.0f, 0.0f), Vector3::Right());
const Ray kFromAbove(Vector3(0.5f, 10.0f, 0.0f), Vector3::Down());

// The last argument names each test after its case, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRaycastShapeTest,
    ::testing::Values(RayCase{"Box", UnitBox, kFromBack, 9.0f, Vector3::Back()},
                      RayCase{"BoxTop", UnitBox, kFromAbove, 9.0f, Vector3::Up()},
                      // The local -x face of a box turned 45 degrees: -0.7071 x + 0.7071 z = 1 at z = 0.5.
                      RayCase{"TurnedBoxFace", TurnedBox, Ray(Vector3(-10.0f, 0.0f, 0.5f), Vector3::Right()),
                              10.0f - (1.0f - 0.5f * 0.70710678f) / 0.70710678f,
                              Vector3(-0.70710678f, 0.0f, 0.70710678f)},
                      RayCase{"Sphere", Sphere, kFromBack, 9.0f, Vector3::Back()},
                      RayCase{"OffsetScaledTurnedSphere", OffsetSphere, kFromLeft, 11.0f, Vector3::Left()},
                      RayCase{"CapsuleAlongZCap", Capsule(Engine::CapsuleCollider::Axis::Z), kFromBack, 8.0f,
                              Vector3::Back()},
                      RayCase{"CapsuleUprightSide", Capsule(Engine::CapsuleCollider::Axis::Y), kFromBack,
                              9.0f, Vector3::Back()},
                      RayCase{"CylinderSide", Cylinder, kFromBack, 9.0f, Vector3::Back()},
                      RayCase{"CylinderTop", Cylinder, kFromAbove, 9.0f, Vector3::Up()},
                      RayCase{"HexagonSide", Hexagon, kFromLeft, 10.0f - 0.8660254f, Vector3::Left()},
                      RayCase{"HexagonTop", Hexagon, kFromAbove, 9.0f, Vector3::Up()}),
    [](const auto& info) { return info.param.name; });

class PhysicsRaycastTest : public PhysicsTest::PhysicsFixture {};

// Along the ray from z = -10 lie zone at -6, near at -3 and far at 3. Each cast changes one
// condition, and the nearest collider still allowed must win.
TEST_F(PhysicsRaycastTest, NearestHitOnTheMaskedLayersSkippingTriggersUnlessAsked) {
  Engine::SphereCollider& near = Shape<Engine::SphereCollider>("near", Vector3(0.0f, 0.0f, -3.0f));
  Engine::SphereCollider& far = Shape<Engine::SphereCollider>("far", Vector3(0.0f, 0.0f, 3.0f));
  Engine::BoxCollider& zone = Shape<Engine::BoxCollider>("zone", Vector3(0.0f, 0.0f, -6.0f), true);
  near.gameObject().SetLayer(8);
  Engine::Rigidbody& body = Body(far, false);

  auto hit = Physics::Raycast(kFromBack);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &near);
  EXPECT_EQ(hit->rigidbody, nullptr);

  // The mask has one bit per layer; clearing bit 8 hides near and leaves the other layers visible.
  hit = Physics::Raycast(kFromBack, 100.0f, ~(1 << 8));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &far);
  EXPECT_EQ(hit->rigidbody, &body);

  // With triggers included, zone is the first thing on the path.
  hit = Physics::Raycast(kFromBack, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &zone);

  near.SetEnabled(false);
  hit = Physics::Raycast(kFromBack);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &far);
}

TEST_F(PhysicsRaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
  Engine::BoxCollider& inside = Shape<Engine::BoxCollider>("inside", Vector3::Zero());
  Engine::SphereCollider& ahead = Shape<Engine::SphereCollider>("ahead", Vector3(0.0f, 0.0f, 5.0f));
  auto hit = Physics::Raycast(Ray(Vector3::Zero(), Vector3::Forward()));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &ahead);
  EXPECT_NE(hit->collider, &inside);
  EXPECT_FALSE(Physics::Raycast(Ray(Vector3::Zero(), Vector3::Zero())).has_value());
  // Both colliders lie on this ray's path, so the miss comes from the negative distance alone.
  EXPECT_FALSE(Physics::Raycast(kFromBack, -1.0f).has_value());
}

}  // namespace
