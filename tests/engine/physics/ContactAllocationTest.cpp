/*
 * Moves eight balls against a wall and a probe through a trigger, in on even steps and out on odd
 * ones, and counts heap allocations while the world steps. A warm-up comes first so that buffers
 * can grow. The tallies then prove that contacts really were delivered during the measured steps.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Engine::Vector3;

// Counts what it hears without touching the heap itself.
class Tally : public Engine::Behaviour {
 public:
  void OnTriggerEnter(Engine::Collider&) override { ++enters; }
  void OnTriggerExit(Engine::Collider&) override { ++exits; }
  void OnCollisionEnter(const Engine::Collision& collision) override {
    // Adds contact points rather than calls, so the total below also fixes one point per ball.
    collisions += static_cast<int>(collision.ContactCount());
  }
  int enters = 0, exits = 0, collisions = 0;
};

class ContactAllocationTest : public PhysicsTest::PhysicsFixture {};

// Bodies that touch a wall and enter and leave a trigger at every other step: once the world has
// grown its working memory, finding, resolving and delivering those contacts allocates nothing.
TEST_F(ContactAllocationTest, SteppingWithContactsEveryStepAllocatesNothing) {
  auto& wall = Shape<Engine::BoxCollider>("wall", Vector3(0.0f, 0.0f, 0.0f));
  wall.SetSize(Vector3(1.0f, 4.0f, 20.0f));
  auto& zone = Shape<Engine::SphereCollider>("zone", Vector3(-4.0f, 0.0f, 0.0f), true);
  zone.SetRadius(1.0f);
  Tally& wallTally = wall.gameObject().AddComponent<Tally>();
  Tally& zoneTally = zone.gameObject().AddComponent<Tally>();
  std::vector<Engine::Rigidbody*> bodies;
  for (int i = 0; i < 8; ++i) {
    auto& ball =
        Shape<Engine::SphereCollider>("ball", Vector3(1.2f, 0.0f, -8.0f + 2.0f * static_cast<float>(i)));
    ball.SetRadius(0.5f);
    ball.gameObject().AddComponent<Tally>();
    bodies.push_back(&Body(ball, false));
  }
  auto& probe = Shape<Engine::SphereCollider>("probe", Vector3(-6.0f, 0.0f, 0.0f));
  probe.SetRadius(0.5f);
  Engine::Rigidbody& probeBody = Body(probe, false);
  probeBody.SetIsKinematic(true);

  auto step = [&](int k) {
    const bool touch = k % 2 == 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
      const float z = -8.0f + 2.0f * static_cast<float>(i);
      // Ball and wall touch at x = 0.5 + 0.5 = 1. At 0.95 they overlap by 0.05, and at 2 they are
      // well apart.
      bodies[i]->MovePosition(Vector3(touch ? 0.95f : 2.0f, 0.0f, z));
      bodies[i]->SetVelocity(Vector3(touch ? -1.0f : 0.0f, 0.0f, 0.0f));
    }
    // Radii 1 and 0.5 meet within 1.5 of the zone's centre: -4 is inside, -6 is 2 away.
    probeBody.MovePosition(Vector3(touch ? -4.0f : -6.0f, 0.0f, 0.0f));
    world.Step(static_cast<float>(PhysicsTest::kFixedStep));
  };
  for (int k = 0; k < 10; ++k) step(k);
  const int enters = zoneTally.enters, exits = zoneTally.exits, collisions = wallTally.collisions;

  ::Testing::AllocationCounter allocations;
  // Steps 10 to 39 hold 15 even and 15 odd ones. Step 9 ended apart, so the first measured step is
  // an enter.
  for (int k = 10; k < 40; ++k) step(k);
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_EQ(zoneTally.enters - enters, 15);
  EXPECT_EQ(zoneTally.exits - exits, 15);
  EXPECT_EQ(wallTally.collisions - collisions, 15 * 8);
}

}  // namespace
