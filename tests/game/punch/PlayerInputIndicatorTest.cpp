/*
 * Simulates a press, drag and release in the player world and checks where the indicator's base,
 * knob, line and fill end up, and in which colours. The indicator is built on the same punchCharge
 * and bodyMaterial as the player, so the charge and colour it shows come from there and not from
 * the tests. Each test starts with PressAndDrag, because the base stays hidden until a press; the
 * effect of later Move and Up calls is then read back through the part lookups.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/punch/PlayerInputIndicator.h"
#include "tests/game/support/PlayerTestSupport.h"

namespace {

using CpiTemplate::Game::Scripts::Player::PlayerInputIndicator;
using PlayerTest::PlayerBuilder;
using PlayerTest::PlayerState;
using PlayerTest::Vector2;
using PlayerTest::Vector3;

constexpr float MaxDistance = 150.0f;

// The indicator on the overlay canvas, whose world space is the screen's pixels.
class PlayerInputIndicatorTest : public testing::Test, public PlayerTest::PlayerWorld {
 protected:
  PlayerInputIndicatorTest() {
    indicator = &PlayerBuilder::BuildIndicator(scene(), canvas->transform(), player.punchCharge,
                                               player.bodyMaterial, MaxDistance);
    Step();
  }
  Engine::RectTransform& Part(const char* path) {
    // The path is relative to the indicator's own transform and must name an existing part that
    // has a RectTransform, since the result is dereferenced and cast directly.
    return static_cast<Engine::RectTransform&>(*indicator->transform().Find(path));
  }
  Engine::RectTransform& Base() { return Part("Base"); }
  Engine::RectTransform& Knob() { return Part("Base/Knob"); }
  Engine::RectTransform& Line() { return Part("Base/Line"); }
  Engine::Image& Fill() { return *Part("Base/Fill").GetComponent<Engine::Image>(); }
  bool Shown(Engine::RectTransform& rect) { return rect.gameObject().ActiveInHierarchy(); }
  static Vector3 At(Vector2 p) { return Vector3(p.x, p.y, 0.0f); }
  void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
  }

  PlayerInputIndicator* indicator = nullptr;
};

TEST_F(PlayerInputIndicatorTest, TheKnobFollowsTheFingerUpToTheMaximumFromThePressPoint) {
  EXPECT_FALSE(Shown(Base()));
  PressAndDrag({300, 500}, {320, 500});
  ASSERT_EQ(State(), PlayerState::ChargingUp);
  EXPECT_TRUE(Shown(Base()));
  ExpectNear(Base().Position(), At({300, 500}));
  ExpectNear(Knob().Position(), At({320, 500}));

  const float charge = Charge();  // the drag step comes before the frame's tweens
  Move({300, 600});
  ExpectNear(Knob().Position(), At({300, 600}));
  EXPECT_NEAR(Line().SizeDelta().y, 100.0f, 1e-3f);
  ExpectNear(Line().Up(), Vector3::Up());
  // The fill shows the charge as it stood before the move, which is why the value was read first.
  EXPECT_FLOAT_EQ(Fill().FillAmount(), charge);
  EXPECT_GT(Fill().FillAmount(), 0.0f);

  Move({600, 500});  // 300 px to the right: held at the maximum, pointing right
  // The limit gives x = 300 + 150 = 450, not the finger's 600.
  ExpectNear(Knob().Position(), At({300 + MaxDistance, 500}));
  EXPECT_FLOAT_EQ(indicator->LastDistance(), MaxDistance);
  EXPECT_NEAR(Line().SizeDelta().y, MaxDistance, 1e-3f);
  ExpectNear(Line().Up(), Vector3::Right());
  ExpectNear(Knob().Up(), Vector3::Right());
}

TEST_F(PlayerInputIndicatorTest, WhileCurvingTheKnobKeepsItsDistanceAndOnlyTurnsWithTheFinger) {
  PressAndDrag({300, 500}, {320, 500});
  Move({300, 580});  // 80 px
  Step(31);
  ASSERT_EQ(State(), PlayerState::SelectingCurve);
  EXPECT_TRUE(Part("Base/Arrows").gameObject().ActiveSelf());

  Move({700, 500});  // far to the right: still 80 px away
  // The distance was fixed at 580 - 500 = 80 px when curving began, so x = 300 + 80 = 380.
  ExpectNear(Knob().Position(), At({380, 500}));
  Move({300, 510});  // close in: still 80 px away
  // The finger is only 10 px above the press point, but that is enough to give the upward
  // direction.
  ExpectNear(Knob().Position(), At({300, 580}));
  EXPECT_FLOAT_EQ(indicator->LastDistance(), 80.0f);
}

TEST_F(PlayerInputIndicatorTest, TheThrowPutsItAwayAndAFingerOnThePressPointTurnsNothing) {
  PressAndDrag({300, 500}, {320, 500});
  Move({300, 600});
  const Engine::Quaternion turned = Knob().Rotation();
  Move({300, 500});  // exactly on the marker: no direction
  ExpectNear(Knob().Position(), At({300, 500}));
  // A zero-length offset cannot be normalised into a direction, so the knob must keep its last
  // rotation instead of taking on NaN components.
  EXPECT_TRUE(PlayerTest::Finite(Knob().Rotation()));
  EXPECT_TRUE(Knob().Rotation() == turned);

  Up({300, 500});
  Step(40);
  ASSERT_EQ(CountOf("ThrowingPunch"), 1);
  EXPECT_FALSE(Shown(Base()));
  // ActiveSelf reads the arrows' own flag; ActiveInHierarchy would be false anyway under a hidden
  // base.
  EXPECT_FALSE(Part("Base/Arrows").gameObject().ActiveSelf());
  ExpectNear(Knob().Position(), Base().Position());
  EXPECT_FLOAT_EQ(Line().SizeDelta().y, 0.0f);
}

TEST_F(PlayerInputIndicatorTest, TheFillAndTheLineTakeThePlayersColourWithTheirOwnAlpha) {
  PressAndDrag({300, 500}, {320, 500});
  const Engine::Color colour = player.bodyMaterial->Color();
  for (Engine::Image* image : {&Fill(), Line().GetComponent<Engine::Image>()}) {
    EXPECT_FLOAT_EQ(image->Color().r, colour.r);
    EXPECT_FLOAT_EQ(image->Color().g, colour.g);
    EXPECT_FLOAT_EQ(image->Color().b, colour.b);
  }
  // The two alphas differ, so colouring must replace only red, green and blue.
  EXPECT_FLOAT_EQ(Fill().Color().a, 0.8f);
  EXPECT_FLOAT_EQ(Line().GetComponent<Engine::Image>()->Color().a, 0.6f);
}

}  // namespace
