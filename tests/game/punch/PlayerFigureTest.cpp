#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/spline/SplineComputer.h"
#include "game/player/PlayerAnimationController.h"
#include "tests/game/support/PlayerTestSupport.h"

namespace {

using PlayerTest::LevelBehaviour;
using PlayerTest::PlayerBuilder;
using PlayerTest::PlayerState;
using PlayerTest::Vector2;
using PlayerTest::Vector3;

class PlayerFigureTest : public testing::Test, public PlayerTest::PlayerWorld {
 protected:
  Engine::Transform& Shoulder() { return *player.shoulder; }

  // The arm starts on the shoulder, and the shoulder lies inside the figure's body.
  void ExpectAttached(const std::string& when) {
    SCOPED_TRACE(when);
    const Vector3 start = player.arm->EvaluatePosition(0.0f);
    EXPECT_LT((start - Shoulder().Position()).Magnitude(), 1e-3f) << "the arm's start left the shoulder";
    Engine::Transform* body = player.root->transform().Find("Model/Torso/Body");
    ASSERT_NE(body, nullptr);
    // In the body's own space the capsule is 1 across around its axis and 0 to 1 high.
    const Vector3 local = body->InverseTransformPoint(Shoulder().Position());
    EXPECT_LT(std::hypot(local.x, local.z), 0.5f) << "the shoulder is outside the body";
    EXPECT_GT(local.y, 0.15f);
    EXPECT_LT(local.y, 0.85f);
  }
};

TEST_F(PlayerFigureTest, TheArmStaysOnTheShoulderAsItStretchesBendsPunchesAndFalls) {
  ExpectAttached("at rest");
  const Vector3 rest = Shoulder().Position();
  Engine::Transform& body = *player.root->transform().Find("Model/Torso/Body");
  const Vector3 bodyAtRest = body.Position();
  // Leaning turns the torso about the shoulder: where the punch starts never moves along the ground.
  auto expectShoulderInPlace = [&] {
    EXPECT_NEAR(Shoulder().Position().x, rest.x, 1e-3f);
    EXPECT_NEAR(Shoulder().Position().z, rest.z, 1e-3f);
  };

  // Charging: the torso leans back and the arm stretches out from the shoulder.
  PressAndDrag({540, 1200}, {540, 1100});
  for (int frame = 0; frame < 31; ++frame) {
    Step();
    ExpectAttached("charging, frame " + std::to_string(frame));
    expectShoulderInPlace();
  }
  ASSERT_EQ(State(), PlayerState::SelectingCurve);
  EXPECT_GT((player.arm->EvaluatePosition(1.0f) - Shoulder().Position()).Magnitude(), 1.5f);
  EXPECT_GT((body.Position() - bodyAtRest).Magnitude(), 0.05f) << "the body leans back";

  // Swiping sideways bends it; then the punch flies.
  for (int frame = 0; frame < 20; ++frame) {
    Move({540.0f + 30.0f * static_cast<float>(frame + 1), 1100});
    Step();
    ExpectAttached("bending, frame " + std::to_string(frame));
    expectShoulderInPlace();
  }
  Up({1140, 1100});
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    ExpectAttached("punching, frame " + std::to_string(frame));
    expectShoulderInPlace();
  }

  // Knocked down: the whole figure falls back and the arm goes with it.
  player.animator->SetTrigger(
      std::string(CpiTemplate::Game::Scripts::Player::PlayerAnimationController::DeathTrigger));
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    ExpectAttached("falling, frame " + std::to_string(frame));
  }
  EXPECT_GT((Shoulder().Position() - rest).Magnitude(), 0.3f);
}

TEST_F(PlayerFigureTest, AWonLevelPlaysTheWinAndALostOneDoesNot) {
  LevelBehaviour::Completed.Raise(false);
  Step(2);
  EXPECT_NE(player.animator->CurrentStateName(), "Win");
  LevelBehaviour::Completed.Raise(true);
  Step(2);
  EXPECT_EQ(player.animator->CurrentStateName(), "Win");
  // Every clip finds the parts it moves.
  EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

}  // namespace
