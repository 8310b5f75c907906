/*
 * Checks how browser touches and mouse events become the engine's pointer samples, with CSS pixels
 * counted down the page turned into canvas pixels counted up from the bottom. The sizes have to be
 * set first, since positions are scaled by them. Touch, MouseMove and MouseButton answer with a
 * sample, or with nothing when the input is to be dropped. The object remembers which fingers and
 * which button are down, so the answer to a call depends on the calls before it.
 */
#include "engine/platform/web/WebInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace Engine {
namespace {

// A 390 x 844 CSS-pixel canvas drawn at a device pixel ratio of 2.
class WebInputTest : public ::testing::Test {
 protected:
  void SetUp() override { input.SetSizes(390.0, 844.0, 780, 1688); }

  static void ExpectSample(const std::optional<PointerEvent>& sample, PointerPhase phase, Vector2 position,
                           int pointerId, PointerKind kind) {
    // An ASSERT, so a missing sample ends the helper before the lines below dereference it.
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->phase, phase);
    EXPECT_FLOAT_EQ(sample->position.x, position.x);
    EXPECT_FLOAT_EQ(sample->position.y, position.y);
    EXPECT_EQ(sample->pointerId, pointerId);
    EXPECT_EQ(sample->kind, kind);
  }

  WebInput input;
};

TEST_F(WebInputTest, PagePositionsBecomePixelsFromTheBottomLeft) {
  struct Case {
    double x, y;
    Vector2 pixels;
  };
  // The last case works out as x = 100.5 * 2 = 201 and y = 1688 - 200.25 * 2 = 1287.5, so
  // fractions of a pixel are kept.
  const std::vector<Case> cases = {
      {0.0, 0.0, {0.0f, 1688.0f}},       // top left of the page
      {390.0, 844.0, {780.0f, 0.0f}},    // bottom right
      {195.0, 422.0, {390.0f, 844.0f}},  // centre
      {100.5, 200.25, {201.0f, 1287.5f}},
  };
  for (const Case& c : cases) {
    Vector2 pixels = input.ToPixels(c.x, c.y);
    EXPECT_FLOAT_EQ(pixels.x, c.pixels.x) << c.x << ", " << c.y;
    EXPECT_FLOAT_EQ(pixels.y, c.pixels.y) << c.x << ", " << c.y;
  }
}

TEST_F(WebInputTest, ATouchKeepsOneSmallIdForItsWholePress) {
  // The browser's id can be large, so the sample carries a small one of its own: 9001 becomes 0
  // and 42 becomes 1. The id stays taken until the touch ends.
  ExpectSample(input.Touch(9001, PointerPhase::Down, 100.0, 100.0), PointerPhase::Down, {200.0f, 1488.0f}, 0,
               PointerKind::Touch);
  ExpectSample(input.Touch(42, PointerPhase::Down, 10.0, 10.0), PointerPhase::Down, {20.0f, 1668.0f}, 1,
               PointerKind::Touch);
  ExpectSample(input.Touch(9001, PointerPhase::Move, 110.0, 100.0), PointerPhase::Move, {220.0f, 1488.0f}, 0,
               PointerKind::Touch);
  EXPECT_EQ(input.FingersDown(), 2);
  // The Up sample still carries id 0; the id is free only after it.
  ExpectSample(input.Touch(9001, PointerPhase::Up, 120.0, 100.0), PointerPhase::Up, {240.0f, 1488.0f}, 0,
               PointerKind::Touch);
  EXPECT_EQ(input.FingersDown(), 1);
  // The freed id goes to the next finger down.
  ExpectSample(input.Touch(7, PointerPhase::Down, 0.0, 844.0), PointerPhase::Down, {0.0f, 0.0f}, 0,
               PointerKind::Touch);
}

TEST_F(WebInputTest, TouchesNeverSeenGoingDownAreDropped) {
  EXPECT_FALSE(input.Touch(5, PointerPhase::Move, 1.0, 1.0));
  EXPECT_FALSE(input.Touch(5, PointerPhase::Up, 1.0, 1.0));
  EXPECT_FALSE(input.Touch(5, PointerPhase::Cancel, 1.0, 1.0));
  // The same touch is accepted once it goes down, so the refusals above came from the missing
  // press and not from its id.
  ASSERT_TRUE(input.Touch(5, PointerPhase::Down, 1.0, 1.0));
  ASSERT_TRUE(input.Touch(5, PointerPhase::Cancel, 1.0, 1.0));
  EXPECT_FALSE(input.Touch(5, PointerPhase::Move, 2.0, 2.0)) << "a cancelled touch is over";
  EXPECT_EQ(input.FingersDown(), 0);
}

TEST_F(WebInputTest, FingersBeyondTheLimitAreIgnoredUntilOneLifts) {
  // Touches 0, 1, 2 and so on take the free ids in order, so here the browser's id and the
  // sample's are equal. That is why lifting touch 3 below frees id 3.
  for (long id = 0; id < WebInput::MaxFingers; ++id)
    ASSERT_TRUE(input.Touch(id, PointerPhase::Down, 1.0, 1.0));
  // A refused finger is not remembered: its Up is dropped too, and a later Down counts as a new
  // press.
  EXPECT_FALSE(input.Touch(100, PointerPhase::Down, 1.0, 1.0));
  EXPECT_FALSE(input.Touch(100, PointerPhase::Up, 1.0, 1.0));
  ASSERT_TRUE(input.Touch(3, PointerPhase::Up, 1.0, 1.0));
  auto next = input.Touch(100, PointerPhase::Down, 1.0, 1.0);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->pointerId, 3);
}

TEST_F(WebInputTest, ATouchWithoutAUsablePositionStaysWhereItWas) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(input.Touch(1, PointerPhase::Down, 50.0, 50.0));
  // Only x is unusable, yet the good y of 60 is not taken either. Both stay at the Down position,
  // (50 * 2, 1688 - 50 * 2) = (100, 1588).
  ExpectSample(input.Touch(1, PointerPhase::Move, nan, 60.0), PointerPhase::Move, {100.0f, 1588.0f}, 0,
               PointerKind::Touch);
  // The release has to come through even without a position, or the press would never end.
  ExpectSample(input.Touch(1, PointerPhase::Up, std::numeric_limits<double>::infinity(), 0.0),
               PointerPhase::Up, {100.0f, 1588.0f}, 0, PointerKind::Touch);
}

TEST_F(WebInputTest, TheLeftMouseButtonActsAsAFingerAndTheMouseHovers) {
  // The mouse uses id -1, which cannot clash with the fingers' ids from 0 up. It reports moves
  // with no button held.
  ExpectSample(input.MouseMove(10.0, 20.0), PointerPhase::Move, {20.0f, 1648.0f}, -1, PointerKind::Mouse);
  EXPECT_FALSE(input.MouseButton(2, true, 10.0, 20.0)) << "right button";
  EXPECT_FALSE(input.MouseButton(1, true, 10.0, 20.0)) << "middle button";
  EXPECT_FALSE(input.MouseButton(0, false, 10.0, 20.0)) << "a release without a press";
  ExpectSample(input.MouseButton(0, true, 30.0, 40.0), PointerPhase::Down, {60.0f, 1608.0f}, -1,
               PointerKind::Mouse);
  EXPECT_TRUE(input.MouseDown());
  EXPECT_FALSE(input.MouseButton(0, true, 30.0, 40.0)) << "a second press without a release";
  ExpectSample(input.MouseButton(0, false, 35.0, 40.0), PointerPhase::Up, {70.0f, 1608.0f}, -1,
               PointerKind::Mouse);
  EXPECT_FALSE(input.MouseDown());
  // Unlike a held touch, a mouse move without a usable position gives no sample.
  EXPECT_FALSE(input.MouseMove(std::numeric_limits<double>::quiet_NaN(), 1.0));
}

TEST_F(WebInputTest, LosingFocusCancelsEveryPressOnceMouseFirst) {
  ASSERT_TRUE(input.MouseButton(0, true, 1.0, 2.0));
  ASSERT_TRUE(input.Touch(11, PointerPhase::Down, 3.0, 4.0));
  ASSERT_TRUE(input.Touch(12, PointerPhase::Down, 5.0, 6.0));
  // One call ends one press and reports it at its last position, the mouse before the fingers. The
  // caller repeats it until nothing comes back.
  ExpectSample(input.CancelPress(), PointerPhase::Cancel, {2.0f, 1684.0f}, -1, PointerKind::Mouse);
  ExpectSample(input.CancelPress(), PointerPhase::Cancel, {6.0f, 1680.0f}, 0, PointerKind::Touch);
  ExpectSample(input.CancelPress(), PointerPhase::Cancel, {10.0f, 1676.0f}, 1, PointerKind::Touch);
  EXPECT_FALSE(input.CancelPress());
  EXPECT_FALSE(input.Touch(11, PointerPhase::Up, 3.0, 4.0)) << "its release after the cancel is dropped";
}

TEST(WebInputSizes, UnusableSizesFallBackToOnePixel) {
  WebInput input;
  // Zero, negative and not-a-number sizes each count as 1, which keeps the scaling from dividing
  // by zero: y = 1 - 0.25 = 0.75.
  input.SetSizes(0.0, std::numeric_limits<double>::quiet_NaN(), 0, -5);
  Vector2 pixels = input.ToPixels(0.5, 0.25);
  EXPECT_FLOAT_EQ(pixels.x, 0.5f);
  EXPECT_FLOAT_EQ(pixels.y, 0.75f);
}

}  // namespace
}  // namespace Engine
