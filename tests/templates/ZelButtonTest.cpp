/*
 * Presses, moves and releases a headless pointer around one button and checks its scale and click
 * count. The scale changes over frames, so it is read after 30 steps, while a click is counted as
 * soon as the pointer goes up.
 */
#include "templates/ZelButton.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using Engine::Vector2;
using Game::ZelkoTemplates::UI::ZelButton;

namespace {

class ZelButtonTest : public testing::Test, public UiTest::UiFixture {
 protected:
  ZelButtonTest() {
    Engine::Canvas& canvas = MakeCanvas("Canvas");
    Engine::Image& image = MakeImage("Button", canvas.transform(), {500, 500}, {200, 100});
    button = &image.gameObject().AddComponent<ZelButton>();
    clicks = button->onClick.Subscribe([this] { ++clickCount; });
    platform.Step();
  }
  float Scale() const { return button->transform().LocalScale().x; }

  ZelButton* button = nullptr;
  Engine::Connection clicks;
  int clickCount = 0;
  // The button is 200 by 100 at (500, 500), so this point lies on it and the next one lies far off
  // it.
  const Vector2 inside{500, 500};
  const Vector2 outside{900, 1500};
};

TEST_F(ZelButtonTest, ShrinksWhileHeldAndClicksOnReleaseOverItself) {
  pointer.Down(inside);
  platform.Step(30);
  EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
  EXPECT_EQ(clickCount, 0);
  pointer.Up(inside);
  EXPECT_EQ(clickCount, 1);
  platform.Step(30);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(ZelButtonTest, PressReleasedOutsideGivesNoClickAndRestoresTheSizeWhenThePointerLeaves) {
  pointer.Down(inside);
  platform.Step(30);
  pointer.Move(outside);
  platform.Step(30);
  // The pointer is still down here: leaving the button is enough to end the press and restore the
  // size.
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
  EXPECT_FALSE(button->IsPressed());
  pointer.Up(outside);
  EXPECT_EQ(clickCount, 0);
}

TEST_F(ZelButtonTest, NonInteractableButtonNeitherShrinksNorClicks) {
  button->SetInteractable(false);
  pointer.Down(inside);
  platform.Step(30);
  // Full size after 30 frames of holding, where an enabled button would be at 0.9.
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
  pointer.Up(inside);
  EXPECT_EQ(clickCount, 0);
}

}  // namespace
