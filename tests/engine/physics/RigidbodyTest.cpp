/*
 * Checks how a rigidbody moves, step by step, against closed-form results: the four force modes,
 * drag, gravity, kinematic motion and pushing, spin, and the refusal of invalid values. Most tests
 * use a body without a collider, so nothing but the effect under test changes its motion. Expected
 * values follow from the fixed step of 0.02 s, with velocity updated before position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::ForceMode;
using Engine::Rigidbody;
using Engine::Vector3;
using PhysicsTest::kFixedStep;

class PhysicsRigidbodyTest : public PhysicsTest::PhysicsFixture {
 protected:
  // Gravity is off unless asked for, the opposite of the fixture's Body helper.
  Rigidbody& FreeBody(float mass, bool gravity = false) {
    Rigidbody& body = Object("body").AddComponent<Rigidbody>();
    body.SetUseGravity(gravity);
    body.SetMass(mass);
    return body;
  }
};

struct ForceCase {
  ForceMode mode;
  float mass;
  float atOnce;     // x velocity right after AddForce(10, 0, 0)
  float afterStep;  // and after one step
};

class PhysicsForceModeTest : public PhysicsRigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

// For a push of 10 on mass 2: Force gives 10 / 2 * 0.02 = 0.1 after a step, Acceleration ignores
// the mass and gives 10 * 0.02 = 0.2, Impulse gives 10 / 2 = 5 at once, and VelocityChange gives
// 10 at once.
TEST_P(PhysicsForceModeTest, ChangesVelocityNowOrOverTheNextStep) {
  const ForceCase c = GetParam();
  Rigidbody& body = FreeBody(c.mass);
  body.AddForce(Vector3(10.0f, 0.0f, 0.0f), c.mode);
  EXPECT_FLOAT_EQ(body.Velocity().x, c.atOnce);
  Steps(1);
  EXPECT_FLOAT_EQ(body.Velocity().x, c.afterStep);
  Steps(1);  // a force acts for one step only
  EXPECT_FLOAT_EQ(body.Velocity().x, c.afterStep);
  // Both steps count in full, even for Force, because the first step changes the velocity before
  // it moves the body. For Force that is 2 * 0.1 * 0.02 = 0.004.
  EXPECT_NEAR(body.transform().Position().x, 2.0f * c.afterStep * kFixedStep, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 2.0f, 0.0f, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 2.0f, 0.0f, 0.2f},
                                           ForceCase{ForceMode::Impulse, 2.0f, 5.0f, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 2.0f, 10.0f, 10.0f}));

struct DragCase {
  float mass, impulse, drag;
};

class PhysicsDragTest : public PhysicsRigidbodyTest, public ::testing::WithParamInterface<DragCase> {};

// The knocked-back enemy waits for its speed to fall below 1: with v *= 1 / (1 + drag * dt) per step
// that takes the first n with v0 / (1 + drag * dt)^n < 1.
TEST_P(PhysicsDragTest, ImpulseThenDragFallsBelowOneInPredictedSteps) {
  const DragCase c = GetParam();
  const double v0 = c.impulse / c.mass;
  // Solves v0 / (1 + drag * dt)^n = 1 for n. With v0 = 5 and drag 2 it is ln 5 / ln 1.04 = 41.04,
  // so step 42 is the first to end below 1.
  const double exact = std::log(v0) / std::log(1.0 + c.drag * kFixedStep);
  // Just above a whole number, a small rounding error in the simulated speed could move the
  // crossing to the step before.
  ASSERT_GT(exact - std::floor(exact), 0.01) << "case too close to a step boundary for float rounding";
  const int predicted = static_cast<int>(std::floor(exact)) + 1;

  Rigidbody& body = FreeBody(c.mass);
  body.SetDrag(c.drag);
  body.AddForce(Vector3(0.0f, 0.0f, c.impulse), ForceMode::Impulse);
  EXPECT_FLOAT_EQ(body.Velocity().Magnitude(), static_cast<float>(v0));

  int steps = 0;
  // The cap ends the loop if the speed never falls, so that the test fails instead of hanging.
  while (body.Velocity().Magnitude() >= 1.0f && steps < 10000) {
    Steps(1);
    ++steps;
    if (steps == 1) {
      EXPECT_FLOAT_EQ(body.Velocity().z, static_cast<float>(v0 / (1.0 + c.drag * kFixedStep)));
    }
  }
  EXPECT_EQ(steps, predicted);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsDragTest,
                         ::testing::Values(DragCase{1.0f, 5.0f, 2.0f},     // 42 steps
                                           DragCase{2.0f, 10.0f, 1.0f},    // 82 steps
                                           DragCase{0.5f, 2.0f, 5.0f},     // 15 steps
                                           DragCase{1.0f, 2.5f, 10.0f}));  // 6 steps

TEST_F(PhysicsRigidbodyTest, GravityIntegratesSemiImplicitly) {
  Rigidbody& body = FreeBody(1.0f, true);
  body.transform().SetPosition(Vector3(0.0f, 10.0f, 0.0f));
  Steps(10);
  // v_n = -g dt n, y_n = y0 - g dt^2 n (n + 1) / 2
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.2f, 1e-5f);
  // 0.0004 is dt squared and 55 is 10 * 11 / 2, a drop of about 0.216. Moving before updating the
  // velocity would give 45 in place of 55.
  EXPECT_NEAR(body.transform().Position().y, 10.0f - 9.81f * 0.0004f * 55.0f, 1e-4f);
}

TEST_F(PhysicsRigidbodyTest, KinematicBodyIgnoresGravityForcesAndDrag) {
  Rigidbody& body = FreeBody(1.0f, true);
  body.SetIsKinematic(true);
  body.transform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
  body.AddForce(Vector3(0.0f, 100.0f, 0.0f), ForceMode::Impulse);
  Steps(50);
  EXPECT_EQ(body.transform().Position(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(body.Velocity(), Vector3::Zero());

  // The target is only stored here; the step carries it out, so the transform still shows the old
  // position.
  body.MovePosition(Vector3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(body.transform().Position(), Vector3(1.0f, 2.0f, 3.0f)) << "moves at the next step";
  Steps(1);
  EXPECT_EQ(body.transform().Position(), Vector3(4.0f, 5.0f, 6.0f));
}

// The box moves 0.05 per step from x = -2. Its face reaches the ball's near side, at x = -0.5,
// after 20 steps, and it pushes the ball for the remaining 30.
TEST_F(PhysicsRigidbodyTest, KinematicBodyPushesDynamicBodyAside) {
  Engine::BoxCollider& pusher = Shape<Engine::BoxCollider>("pusher", Vector3(-2.0f, 0.0f, 0.0f));
  Rigidbody& kinematic = Body(pusher, false);
  kinematic.SetIsKinematic(true);
  Engine::SphereCollider& ball = Shape<Engine::SphereCollider>("ball", Vector3(0.0f, 0.0f, 0.0f));
  Rigidbody& dynamic = Body(ball, false);
  for (int i = 1; i <= 50; ++i) {
    kinematic.MovePosition(Vector3(-2.0f + 0.05f * static_cast<float>(i), 0.0f, 0.0f));
    Steps(1);
  }
  // The box's face is at x = 0.5 + 0.5; the ball sits against it and the box kept its path.
  EXPECT_NEAR(pusher.transform().Position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(ball.transform().Position().x, 1.5f, 1e-4f);
  EXPECT_GE(dynamic.Velocity().x, 0.0f);
}

TEST_F(PhysicsRigidbodyTest, AngularVelocityTurnsTheBody) {
  Rigidbody& body = FreeBody(1.0f);
  // Angular drag would slow the spin and leave the turn short of 180 degrees.
  body.SetAngularDrag(0.0f);
  body.SetAngularVelocity(Vector3(0.0f, Engine::Mathf::PI, 0.0f));
  Steps(50);  // one second: half a turn about y
  Vector3 forward = body.transform().Forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

// Each of the six bad calls must log one error and leave the old value in place: mass stays 2 and
// drag stays 0. The steps at the end, with gravity on, show that no NaN or infinity got into the
// state.
TEST_F(PhysicsRigidbodyTest, RefusesValuesThatWouldPoisonTheSimulation) {
  Engine::LogCapture log;
  Rigidbody& body = FreeBody(2.0f, true);
  body.SetMass(0.0f);
  body.SetMass(-1.0f);
  body.SetDrag(NAN);
  body.SetVelocity(Vector3(INFINITY, 0.0f, 0.0f));
  body.AddForce(Vector3(NAN, 0.0f, 0.0f), ForceMode::Impulse);
  body.MovePosition(Vector3(0.0f, NAN, 0.0f));
  EXPECT_EQ(log.Count(Engine::LogType::Error), 6u);
  EXPECT_EQ(body.Mass(), 2.0f);
  EXPECT_EQ(body.Drag(), 0.0f);
  Steps(5);
  EXPECT_TRUE(body.transform().Position().IsFinite());
  EXPECT_TRUE(body.Velocity().IsFinite());
}

}  // namespace
