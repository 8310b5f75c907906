/*
 * Checks how a physics world is tied to its context: when it appears, what it takes over, and what
 * is left once the context is gone. The first test drives a bare context by hand, since there
 * physics is absent until Install is called; the others use a headless platform. The last one
 * steps the world from inside a trigger notification and looks for the refusal in the captured
 * log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsTestSupport.h"
#include "engine/core/Context.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Physics;
using Engine::Vector3;

// Physics installed after the scene was built adopts what is live, steps at the fixed step, and goes
// away with its context. (Every platform's Runtime installs it at once; a bare context does not.)
TEST(PhysicsInstallTest, AdoptsLiveCollidersAndLivesAsLongAsTheContext) {
  // Held by pointer so that the test can end the context midway. After the reset, the references
  // to the world, ball and body must not be used.
  auto context = std::make_unique<Engine::Context>();
  context->MakeCurrent();
  Engine::Scene& scene = context->scene();
  auto& ball = scene.CreateGameObject("ball").AddComponent<Engine::SphereCollider>();
  auto& body = ball.gameObject().AddComponent<Engine::Rigidbody>();
  auto& off = scene.CreateGameObject("off").AddComponent<Engine::BoxCollider>();
  off.SetEnabled(false);
  EXPECT_EQ(Physics::WorldOf(*context), nullptr);

  Engine::PhysicsWorld& world = Physics::Install(*context);
  EXPECT_EQ(&Physics::Install(*context), &world);
  EXPECT_EQ(Physics::Current(), &world);
  // Two colliders exist but the box is disabled, so only the ball counts.
  EXPECT_EQ(world.ColliderCount(), 1u);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(ball.AttachedRigidbody(), &body);

  // Frames run at 0.02, 0.04 and 0.06. The bound of 0.07 sits between steps, so rounding in the
  // sum cannot add or drop a frame.
  for (double t = 0.02; t < 0.07; t += 0.02) context->RunFrame(t);  // three fixed steps of free fall
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.06f, 1e-5f);

  context.reset();
  EXPECT_EQ(Physics::Current(), nullptr);
  EXPECT_FALSE(Physics::Raycast(Engine::Ray(Vector3::Zero(), Vector3::Up())).has_value());
}

TEST(PhysicsInstallTest, EveryPlatformRuntimeHasPhysics) {
  Engine::HeadlessPlatform platform;
  // WorldOf does not install anything, as the null result in the test above shows.
  EXPECT_NE(Physics::WorldOf(platform.context()), nullptr);
}

class NestedStep : public Engine::Behaviour {
 public:
  // Must be set before the first step, as the handler uses it without a check.
  Engine::PhysicsWorld* world = nullptr;
  void OnTriggerEnter(Engine::Collider&) override { world->Step(0.02f); }
};

TEST(PhysicsInstallTest, StepFromInsideANotificationIsRefused) {
  Engine::HeadlessPlatform platform;
  Engine::PhysicsWorld& world = Physics::Install(platform.context());
  auto& zone = platform.scene().CreateGameObject("zone").AddComponent<Engine::BoxCollider>();
  zone.SetIsTrigger(true);
  zone.gameObject().AddComponent<NestedStep>().world = &world;
  auto& probe = platform.scene().CreateGameObject("probe").AddComponent<Engine::SphereCollider>();
  auto& body = probe.gameObject().AddComponent<Engine::Rigidbody>();
  body.SetUseGravity(false);
  // Starts capturing before the step, during which the message is logged.
  Engine::LogCapture log;
  platform.Step(1, 0.02);
  EXPECT_TRUE(log.Contains("already running"));
}

}  // namespace
