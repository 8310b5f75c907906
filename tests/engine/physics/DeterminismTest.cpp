#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Vector3;

struct Outcome {
  std::vector<Vector3> positions;
  std::vector<Vector3> velocities;
  std::vector<std::string> events;
};

// A pile of spheres and capsules knocked about on a hexagonal platform, falling through a trigger.
Outcome RunPile() {
  Engine::HeadlessPlatform platform;
  Engine::Physics::Install(platform.context());
  Engine::Scene& scene = platform.scene();
  auto& ground = scene.CreateGameObject("ground").AddComponent<Engine::PrismCollider>();
  ground.SetRegularPolygon(6, 4.0f);
  ground.SetHeight(1.0f);
  ground.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
  auto& fall = scene.CreateGameObject("fall").AddComponent<Engine::BoxCollider>();
  fall.SetIsTrigger(true);
  fall.SetSize(Vector3(40.0f, 2.0f, 40.0f));
  fall.transform().SetPosition(Vector3(0.0f, -4.0f, 0.0f));
  auto& log = fall.gameObject().AddComponent<PhysicsTest::ContactLog>();

  std::vector<Engine::Rigidbody*> bodies;
  for (int i = 0; i < 40; ++i) {
    Engine::GameObject& go = scene.CreateGameObject("b" + std::to_string(i));
    const float fi = static_cast<float>(i);
    go.transform().SetPosition(Vector3(-3.0f + 0.37f * static_cast<float>(i % 16), 0.6f + 0.9f * (fi / 16.0f),
                                       -2.0f + 0.53f * static_cast<float>(i % 7)));
    if (i % 3 == 0) {
      go.AddComponent<Engine::CapsuleCollider>().SetRadius(0.25f);
    } else {
      go.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    }
    auto& body = go.AddComponent<Engine::Rigidbody>();
    body.SetDrag(0.3f);
    body.SetMass(1.0f + 0.1f * static_cast<float>(i % 5));
    body.AddForce(Vector3(0.5f * static_cast<float>(i % 9) - 2.0f, 0.0f, 0.3f * static_cast<float>(i % 4)),
                  Engine::ForceMode::Impulse);
    bodies.push_back(&body);
  }
  platform.Step(400, PhysicsTest::kFixedStep);
  Outcome out;
  for (Engine::Rigidbody* body : bodies) {
    out.positions.push_back(body->transform().Position());
    out.velocities.push_back(body->Velocity());
  }
  out.events = log.entered;
  return out;
}

bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0;
}

TEST(PhysicsDeterminismTest, IdenticalRunsGiveBitIdenticalResults) {
  Outcome first = RunPile();
  Outcome second = RunPile();
  EXPECT_TRUE(SameBits(first.positions, second.positions));
  EXPECT_TRUE(SameBits(first.velocities, second.velocities));
  EXPECT_EQ(first.events, second.events);
  // The scene is not trivial: some bodies were knocked off the platform and fell through.
  EXPECT_FALSE(first.events.empty());
  EXPECT_LT(first.events.size(), first.positions.size());
}

}  // namespace
