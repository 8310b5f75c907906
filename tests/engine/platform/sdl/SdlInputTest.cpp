/*
 * Feeds handmade SDL events to the translator and checks the pointer events that come out. Mouse
 * positions arrive in window points and finger positions as fractions of the window; both leave as
 * pixels counted from the bottom. The translator remembers which presses are held, so the order of
 * events within a test matters: a move or release of a finger, or a release of the button, counts
 * only after its press.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so only the member that belongs to the type may be filled; writing both
  // would overwrite one with the other.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// Coordinates run from 0 to 1 with y growing downwards, as SDL reports touches.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // A high-dpi window: 200 x 400 points drawn at 400 x 800 pixels.
  SdlInputTest() { input.SetSizes(200, 400, 400, 800); }
  SdlInput input;
};

TEST_F(SdlInputTest, TheLeftButtonIsAFingerInPixelsFromTheBottom) {
  auto down = input.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->phase, PointerPhase::Down);
  // Two pixels per point: x is 10 x 2 = 20, y is 800 - 20 x 2 = 760.
  EXPECT_EQ(down->position, Vector2(20.0f, 760.0f));
  // The mouse uses a negative id, so it cannot clash with fingers, which are numbered from 0.
  EXPECT_EQ(down->pointerId, -1);
  EXPECT_EQ(down->kind, PointerKind::Mouse);
  EXPECT_TRUE(input.MouseDown());
  auto move = input.Translate(Mouse(SDL_MOUSEMOTION, 100, 200));
  ASSERT_TRUE(move);
  EXPECT_EQ(move->phase, PointerPhase::Move);
  EXPECT_EQ(move->position, Vector2(200.0f, 400.0f));
  auto up = input.Translate(Mouse(SDL_MOUSEBUTTONUP, 100, 200));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->phase, PointerPhase::Up);
  EXPECT_FALSE(input.MouseDown());
}

TEST_F(SdlInputTest, IgnoresOtherButtonsMouseEventsMadeFromTouchesAndUnpairedPresses) {
  EXPECT_FALSE(input.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
  // SDL can also report a touch as a mouse event with this special id; accepting it would count
  // the same finger twice.
  EXPECT_FALSE(input.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(input.Translate(Mouse(SDL_MOUSEMOTION, 1, 1, 0, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(input.Translate(Mouse(SDL_MOUSEBUTTONUP, 1, 1)));  // no press to end
  // This press has to be accepted, or the refusal of the second one below would prove nothing.
  ASSERT_TRUE(input.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1)));
  EXPECT_FALSE(input.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 2, 2)));  // already down
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(input.Translate(key));
}

TEST_F(SdlInputTest, EachFingerKeepsItsPointerIdWhileDown) {
  auto a = input.Translate(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
  auto b = input.Translate(Finger(SDL_FINGERDOWN, 2002, 0.5f, 0.5f));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->pointerId, 0);
  EXPECT_EQ(b->pointerId, 1);
  EXPECT_EQ(a->kind, PointerKind::Touch);
  // 0.25 x 400 = 100 across, and 800 - 0.25 x 800 = 600 up from the bottom.
  EXPECT_EQ(a->position, Vector2(100.0f, 600.0f));
  auto moveB = input.Translate(Finger(SDL_FINGERMOTION, 2002, 1.0f, 0.0f));
  ASSERT_TRUE(moveB);
  EXPECT_EQ(moveB->pointerId, 1);
  // The right edge at the top of the window: full width, and the full height because y is turned
  // over.
  EXPECT_EQ(moveB->position, Vector2(400.0f, 800.0f));
  auto upA = input.Translate(Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
  ASSERT_TRUE(upA);
  EXPECT_EQ(upA->phase, PointerPhase::Up);
  EXPECT_EQ(upA->pointerId, 0);
  // The freed id goes to the next finger; a finger never seen going down is ignored.
  auto c = input.Translate(Finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f));
  ASSERT_TRUE(c);
  // Finger 2002 still holds id 1, so the newcomer gets the free 0 and not the next higher number.
  EXPECT_EQ(c->pointerId, 0);
  EXPECT_FALSE(input.Translate(Finger(SDL_FINGERMOTION, 4004, 0.1f, 0.1f)));
  // Finger 1001 has already been lifted and its old id now belongs to 3003; letting this through
  // would end the wrong press.
  EXPECT_FALSE(input.Translate(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f)));
}

// Each call ends one press and returns its Cancel event, the mouse before the finger here, so a
// caller has to repeat it until nothing comes back.
TEST_F(SdlInputTest, CancelEndsEveryPressStillHeld) {
  EXPECT_FALSE(input.CancelPress());
  input.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  input.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  auto mouse = input.CancelPress();
  ASSERT_TRUE(mouse);
  EXPECT_EQ(mouse->phase, PointerPhase::Cancel);
  EXPECT_EQ(mouse->kind, PointerKind::Mouse);
  // The cancel event carries the position of the press, already converted to pixels.
  EXPECT_EQ(mouse->position, Vector2(20.0f, 760.0f));
  auto finger = input.CancelPress();
  ASSERT_TRUE(finger);
  EXPECT_EQ(finger->kind, PointerKind::Touch);
  EXPECT_EQ(finger->position, Vector2(200.0f, 400.0f));
  EXPECT_FALSE(input.CancelPress());
  // The cancel has already ended the press, so the real release that follows must not produce a
  // second end.
  EXPECT_FALSE(input.Translate(Mouse(SDL_MOUSEBUTTONUP, 10, 20)));
}

}  // namespace
}  // namespace Engine
