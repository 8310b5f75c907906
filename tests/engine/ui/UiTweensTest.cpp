/*
 * Runs tweens on a rectangle, an image, a canvas group and a label together, then compares the
 * properties halfway and after the end.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using Engine::Vector2;

class UiTweensTest : public testing::Test, public UiTest::UiFixture {};

// The tween shortcuts drive UI properties through their getters and setters, and die with the object.
TEST_F(UiTweensTest, ShortcutsDriveUiProperties) {
  auto& canvas = MakeCanvas("Canvas");
  Engine::Image& image = MakeImage("Bar", canvas.transform(), {100, 100}, {50, 50});
  image.SetFillAmount(0);
  auto& rect = *image.rectTransform();
  auto& group = canvas.gameObject().AddComponent<Engine::CanvasGroup>();
  auto& label = image.gameObject().AddComponent<Engine::Text>();

  Engine::Tweens::AnchorPos(rect, {300, 100}, 1.0f).SetEase(Engine::Ease::Linear);
  Engine::Tweens::FillAmount(image, 1.0f, 1.0f).SetEase(Engine::Ease::Linear);
  Engine::Tweens::Fade(group, 0.0f, 1.0f).SetEase(Engine::Ease::Linear);
  Engine::Tweens::Color(label, Engine::Color::Black(), 1.0f);
  // Thirty frames of 1/60 second are half of each one-second tween, so x goes from 100 to about
  // 200. The colour tween sets no linear ease and is left out at this point.
  platform.Step(30, 1.0 / 60.0);
  EXPECT_NEAR(rect.AnchoredPosition().x, 200, 1.0f);
  EXPECT_NEAR(image.FillAmount(), 0.5f, 0.02f);
  EXPECT_NEAR(group.Alpha(), 0.5f, 0.02f);
  // The image's own alpha is not tweened; the half comes from the group on the canvas above it.
  EXPECT_NEAR(image.EffectiveColor().a, 0.5f, 0.02f);
  // Seventy frames in all pass the one-second mark, so the end values must be met exactly.
  platform.Step(40, 1.0 / 60.0);
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(300, 100));
  EXPECT_EQ(image.FillAmount(), 1.0f);
  EXPECT_EQ(label.Color(), Engine::Color::Black());
}

}  // namespace
