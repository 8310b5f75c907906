#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/core/Objects.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/punch/PunchBehaviour.h"
#include "tests/game/support/PlayerTestSupport.h"

namespace {

using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Models::CurveMode;
using CpiTemplate::Game::Scripts::Player::PunchBehaviour;
using PlayerTest::LevelBehaviour;
using PlayerTest::PlayerBuilder;
using PlayerTest::PlayerController;
using PlayerTest::PlayerData;
using PlayerTest::PlayerState;
using PlayerTest::Vector2;
using PlayerTest::Vector3;

// Frames of 1/64 s. A tween takes its first step in the frame that starts it, so the charge (0.5 s: 32
// steps) ends 31 frames after the frame of the drag that began it, and the punch (0.37 s: 24 steps) 23
// frames after the frame of the throw. The release waiter, a keyed routine, first looks at the charge
// two frames after the release.
constexpr int ChargeFrames = 31;
constexpr int PunchFrames = 23;
constexpr int ReleaseDelay = 2;

// The press point, and a drag straight down the screen: the player keeps facing +z (away from it).
const Vector2 kPress{540, 1200};
const Vector2 kPull{540, 1100};

PlayerBuilder::Options Mode(CurveMode mode) {
  PlayerBuilder::Options options;
  options.curveMode = mode;
  return options;
}

class PlayerControllerTest : public testing::Test, public PlayerTest::PlayerWorld {
 protected:
  explicit PlayerControllerTest(PlayerBuilder::Options options = {}) : PlayerWorld(std::move(options)) {}

  // Presses, pulls and holds until the charge is done.
  void ChargeFully() {
    PressAndDrag(kPress, kPull);
    Step(ChargeFrames);
    ASSERT_EQ(State(), PlayerState::SelectingCurve);
  }
  PunchBehaviour& Fist() { return *player.punch; }
  bool FistOut() { return Fist().GetComponent<Engine::Collider>()->Enabled(); }
  float FistPercent() { return Fist().SplineController()->Percent(); }
};

class ChargeTest : public PlayerControllerTest, public testing::WithParamInterface<CurveMode> {
 protected:
  ChargeTest() : PlayerControllerTest(Mode(GetParam())) {}
};

TEST_P(ChargeTest, TheArmGrowsToItsFullReachOverHalfASecondThenTheCurveIsSelected) {
  PressAndDrag(kPress, kPull);
  const int64_t charging = FrameOf("ChargingUp");
  ASSERT_EQ(charging, FrameCount());
  EXPECT_TRUE(player.trajectory->Enabled());

  float lastCharge = 0.0f;
  for (int frame = 1; frame < ChargeFrames; ++frame) {
    Step();
    ASSERT_EQ(State(), PlayerState::ChargingUp) << frame;
    EXPECT_GT(Charge(), lastCharge) << frame;
    lastCharge = Charge();
    const Vector3 tip = controller().TipPosition();
    EXPECT_FLOAT_EQ(tip.z, Charge() * 2.25f) << frame;
    if (GetParam() == CurveMode::FromEnd) {
      // The middle point stays at the start until the reach passes one unit.
      EXPECT_FLOAT_EQ(controller().MiddlePosition().z, std::max(tip.z - 1.0f, 0.0f)) << frame;
    } else {
      EXPECT_FLOAT_EQ(controller().MiddlePosition().z, tip.z * 0.5f) << frame;
    }
  }
  Step();
  EXPECT_EQ(FrameOf("SelectingCurve") - charging, ChargeFrames);
  EXPECT_FLOAT_EQ(Charge(), 1.0f);
  EXPECT_EQ(controller().TipPosition(), Vector3(0, 0, 2.25f));
  EXPECT_EQ(controller().MiddlePosition(),
            GetParam() == CurveMode::FromEnd ? Vector3(0, 0, 1.25f) : Vector3(0, 0, 1.125f));
  // The trajectory line, written before the frame's tweens, lies on the arm from the next frame on.
  Step();
  EXPECT_EQ(player.trajectory->GetPosition(1), player.arm->EvaluatePosition(1.0f / 24.0f));
  EXPECT_EQ(player.trajectory->GetPosition(23), player.arm->EvaluatePosition(23.0f / 24.0f));
}

INSTANTIATE_TEST_SUITE_P(Modes, ChargeTest, testing::Values(CurveMode::FromEnd, CurveMode::FromMid),
                         [](const testing::TestParamInfo<CurveMode>& info) {
                           return info.param == CurveMode::FromEnd ? "FromEnd" : "FromMid";
                         });

struct LevelCase {
  int length, scale;
  float maxLength, curveSpeed, armRadius, fistGrowth;
};

class UpgradeLevelTest : public PlayerControllerTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(UpgradeLevelTest, ReachCurveAndThicknessFollowTheUpgradeLevels) {
  const LevelCase& c = GetParam();
  PlayerData::SetCurrentLengthLevel(c.length);
  PlayerData::SetCurrentScaleLevel(c.scale);
  EXPECT_FLOAT_EQ(PlayerController::MaxLength(), c.maxLength);
  EXPECT_FLOAT_EQ(PlayerController::MaxCurve(), c.maxLength);
  EXPECT_FLOAT_EQ(PlayerController::CurveSpeed(), c.curveSpeed);
  // Applied on the scale upgrade's event.
  EXPECT_FLOAT_EQ(player.tube->Radius(), c.armRadius);
  EXPECT_EQ(Fist().transform().LocalScale(), Fist().DefaultScale() + Vector3::One() * c.fistGrowth);
  ChargeFully();
  EXPECT_FLOAT_EQ(controller().TipPosition().z, c.maxLength);
}

INSTANTIATE_TEST_SUITE_P(Table, UpgradeLevelTest,
                         testing::Values(LevelCase{1, 1, 2.25f, 1.25f, 0.07f, 0.15f},
                                         LevelCase{3, 2, 2.75f, 1.75f, 0.08f, 0.30f},
                                         LevelCase{9, 5, 4.25f, 3.25f, 0.11f, 0.75f}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           return "Length" + std::to_string(info.param.length) + "Scale" +
                                  std::to_string(info.param.scale);
                         });

TEST_F(PlayerControllerTest, ReleasingThrowsTheFistOutAndBackIn037Seconds) {
  ChargeFully();
  Up(kPull);
  const int64_t released = FrameCount();
  Step(ReleaseDelay);
  EXPECT_EQ(FrameOf("ThrowingPunch"), released + ReleaseDelay);
  EXPECT_FALSE(player.trajectory->Enabled());
  EXPECT_TRUE(FistOut());
  EXPECT_EQ(player.animation->CurrentState(), "Throw");

  float peak = 0.0f;
  for (int frame = 1; frame < PunchFrames; ++frame) {
    Step();
    ASSERT_EQ(State(), PlayerState::ThrowingPunch) << frame;
    peak = std::max(peak, FistPercent());
    EXPECT_FLOAT_EQ(player.tube->ClipTo(), FistPercent()) << frame;
  }
  Step();
  EXPECT_EQ(FrameOf("Idle") - FrameOf("ThrowingPunch"), PunchFrames);
  EXPECT_GT(peak, 0.95f);
  EXPECT_FLOAT_EQ(FistPercent(), 0.0f);
  EXPECT_FALSE(FistOut());
  EXPECT_EQ(Fist().SplineController()->Orientation(), Engine::SplineOrientation::None);
  // The charge stays where the throw left it.
  EXPECT_FLOAT_EQ(Charge(), 1.0f);
}

TEST_F(PlayerControllerTest, AnEarlyReleaseThrowsOnTheFrameAfterTheChargeReachesHalf) {
  PressAndDrag(kPress, kPull);
  Up(kPull);
  EXPECT_TRUE(controller().ReleasePending());
  std::vector<float> charges;
  while (State() == PlayerState::ChargingUp) {
    charges.push_back(Charge());
    Step();
  }
  EXPECT_EQ(State(), PlayerState::ThrowingPunch);
  // The waiter saw the charge of the frame before: the first at or above one half, and kept.
  ASSERT_GE(charges.size(), 2u);
  EXPECT_LT(charges[charges.size() - 2], 0.5f);
  EXPECT_GE(charges.back(), 0.5f);
  EXPECT_FLOAT_EQ(Charge(), charges.back());
  EXPECT_LT(Charge(), 0.6f);
  EXPECT_FALSE(controller().ReleasePending());
}

TEST_F(PlayerControllerTest, AimingTurnsThePlayerAwayFromTheDragAndAFingerAtThePressPointKeepsIt) {
  PressAndDrag(kPress, {560, 1200});  // starts the charge
  Move({640, 1200});                  // finger right: face -x
  const float turned = Vector3::Angle(player.root->transform().Forward(), Vector3::Left());
  EXPECT_NEAR(turned, 90.0f * (1.0f - 15.0f / 64.0f), 0.05f);

  const Engine::Quaternion before = player.root->transform().Rotation();
  Move({560, 1200});  // exactly back where the charge began: no direction
  EXPECT_TRUE(PlayerTest::Finite(player.root->transform().Rotation()));
  EXPECT_TRUE(player.root->transform().Rotation() == before);

  for (int i = 0; i < 20; ++i) Move({640, 1200});
  EXPECT_NEAR(Vector3::Angle(player.root->transform().Forward(), Vector3::Left()), 0.0f, 0.5f);
}

TEST_F(PlayerControllerTest, SwipesBendTheTipTowardTheSwipeWithinTheMaximum) {
  ChargeFully();
  EXPECT_FALSE(controller().CurveTutorialDone());
  const Vector3 start = controller().TipPosition();

  Move(kPull + Vector2(30, 0));  // toward the player's right (+x)
  const Vector3 expected = Vector3::Slerp(start, Vector3(1.25f, 0, 2.25f), 3.75f / 64.0f);
  EXPECT_EQ(controller().TipPosition(), Vector3(expected.x, expected.y, 2.25f));
  EXPECT_TRUE(controller().CurveTutorialDone());

  // Straight up the screen is 90° from the right axis: that bends left.
  const float right = controller().TipPosition().x;
  Move(kPull + Vector2(30, 40));
  EXPECT_LT(controller().TipPosition().x, right);

  // A step without movement has no side.
  const Vector3 held = controller().TipPosition();
  Move(kPull + Vector2(30, 40));
  EXPECT_EQ(controller().TipPosition(), held);

  for (int i = 1; i <= 200; ++i) {
    Move(kPull + Vector2(30.0f + 5.0f * static_cast<float>(i), 40));
    ASSERT_LE(controller().TipPosition().x, PlayerController::MaxCurve()) << i;
  }
  EXPECT_GT(controller().TipPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(controller().TipPosition().z, 2.25f);
  EXPECT_EQ(controller().MiddlePosition(), Vector3(0, 0, 1.25f));
}

TEST_F(PlayerControllerTest, DragsDuringTheThrowChangeNothingAndTheNextDragChargesAgain) {
  ChargeFully();
  Up(kPull);
  Step(ReleaseDelay);
  ASSERT_EQ(State(), PlayerState::ThrowingPunch);
  const Engine::Quaternion facing = player.root->transform().Rotation();
  Down(kPress);
  Move({700, 1300});
  Move({300, 900});
  EXPECT_EQ(State(), PlayerState::ThrowingPunch);
  EXPECT_TRUE(player.root->transform().Rotation() == facing);
  Up({300, 900});

  Step(PunchFrames);
  ASSERT_EQ(State(), PlayerState::Idle);
  PressAndDrag(kPress, kPull);
  EXPECT_EQ(State(), PlayerState::ChargingUp);
  EXPECT_EQ(CountOf("ChargingUp"), 2);
  // A fresh charge: the arm starts again from nothing.
  EXPECT_LT(Charge(), 0.1f);
  EXPECT_FLOAT_EQ(controller().TipPosition().z, Charge() * 2.25f);
}

TEST_F(PlayerControllerTest, AfterTheLevelIsCompletedDragsAndReleasesDoNothing) {
  PressAndDrag(kPress, kPull);
  Step(4);
  LevelBehaviour::Completed.Raise(true);
  EXPECT_EQ(State(), PlayerState::Dead);
  const float charge = Charge();
  Step(ChargeFrames);
  EXPECT_FLOAT_EQ(Charge(), charge);  // the charge tween was killed
  Move({700, 1000});
  Up({700, 1000});
  Step(40);
  PressAndDrag(kPress, kPull);
  EXPECT_EQ(State(), PlayerState::Dead);
  EXPECT_FALSE(FistOut());
  EXPECT_EQ(CountOf("ThrowingPunch"), 0);
}

// ---- The fist's hit.

class PunchHitTest : public PlayerControllerTest {
 protected:
  PunchHitTest() {
    hits = PunchBehaviour::EnemyHit.Subscribe([this](EnemyBehaviour* enemy, Vector3 at, float power) {
      hitEnemies.push_back(enemy);
      hitPoints.push_back(at);
      powers.push_back(power);
    });
  }
  // A stand-in enemy: a standing body with the enemy component, never initialized.
  EnemyBehaviour& PlaceEnemy(Vector3 at) {
    auto& go = scene().CreateGameObject("Enemy");
    go.transform().SetPosition(at);
    auto& body = go.AddComponent<Engine::Rigidbody>();
    body.SetUseGravity(false);
    auto& capsule = go.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(2.0f);
    capsule.SetCenter(Vector3(0, 1, 0));
    return go.AddComponent<EnemyBehaviour>();
  }

  Engine::Connection hits;
  std::vector<EnemyBehaviour*> hitEnemies;
  std::vector<Vector3> hitPoints;
  std::vector<float> powers;
};

TEST_F(PunchHitTest, AFullyChargedThrowHitsTheEnemyOnTheArmWithPowerOne) {
  EnemyBehaviour& enemy = PlaceEnemy({0, 0, 1.8f});
  EnemyBehaviour& aside = PlaceEnemy({3, 0, 1.0f});
  ChargeFully();
  Up(kPull);
  Step(PunchFrames + 2);
  ASSERT_EQ(hitEnemies.size(), 1u);
  EXPECT_EQ(hitEnemies[0], &enemy);
  EXPECT_FLOAT_EQ(powers[0], 1.0f);
  EXPECT_TRUE(enemy.IsHit());
  EXPECT_EQ(enemy.Health(), -2);
  EXPECT_FALSE(aside.IsHit());
  // The contact is on the enemy's body, in front of the player.
  EXPECT_GT(hitPoints[0].z, 1.0f);
  EXPECT_LT(hitPoints[0].z, 1.8f);
}

// ---- The release waiter: one per player, gone with the aim.

TEST_F(PlayerControllerTest, ASecondReleaseReplacesTheWaiterSoOnlyOnePunchIsThrown) {
  PressAndDrag(kPress, kPull);
  Up(kPull);
  EXPECT_EQ(ReleaseWaiters(), 1);
  Down(kPress);
  Move({600, 1100});
  Up({600, 1100});
  EXPECT_EQ(ReleaseWaiters(), 1);
  Step(ChargeFrames + PunchFrames + 4);
  EXPECT_EQ(CountOf("ThrowingPunch"), 1);
  EXPECT_EQ(CountOf("Idle"), 1);
  EXPECT_EQ(ReleaseWaiters(), 0);
}

TEST_F(PlayerControllerTest, DeathDuringTheWaitCancelsTheWaiter) {
  PressAndDrag(kPress, kPull);
  Up(kPull);
  Step(2);
  ASSERT_TRUE(controller().ReleasePending());
  for (int i = 0; i < 3; ++i) player.health->DealDamage(1);
  EXPECT_EQ(State(), PlayerState::Dead);
  EXPECT_FALSE(controller().ReleasePending());
  Step(ChargeFrames + PunchFrames);
  EXPECT_EQ(CountOf("ThrowingPunch"), 0);
  EXPECT_FALSE(FistOut());
}

TEST_F(PlayerControllerTest, DisablingThePlayerCancelsTheWaiter) {
  PressAndDrag(kPress, kPull);
  Up(kPull);
  player.root->SetActive(false);
  EXPECT_EQ(ReleaseWaiters(), 0);
  player.root->SetActive(true);
  Step(ChargeFrames + 4);
  EXPECT_EQ(CountOf("ThrowingPunch"), 0);
}

TEST_F(PlayerControllerTest, AWaiterOfADestroyedPlayerNeverFiresOnTheNextLevelsPlayer) {
  PressAndDrag(kPress, kPull);
  Up(kPull);
  // The level ends and the next one brings a new player sharing the charge asset.
  Engine::Destroy(level->gameObject());
  Step();
  EXPECT_EQ(ReleaseWaiters(), 0);
  auto& next = scene().CreateGameObject("Level2");
  PlayerBuilder::Options again = options;
  again.punchCharge = player.punchCharge;
  PlayerBuilder::Player second = PlayerBuilder::Build(scene(), &next.transform(), again);
  Step();
  PressAndDrag(kPress, kPull);
  Step(ChargeFrames + PunchFrames);
  EXPECT_EQ(second.controller->CurrentState(), PlayerState::SelectingCurve);
  EXPECT_EQ(CountOf("ThrowingPunch"), 0);
}

}  // namespace
