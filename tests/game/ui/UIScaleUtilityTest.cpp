/*
 * Checks the factor that adapts UI size to the screen's shape, first as a pure calculation and
 * then applied to objects. The second test sets a screen resolution, configures the component
 * while its object is inactive, then toggles the object and compares scales.
 */
#include "game/ui/UIScaleUtility.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Screen.h"

namespace CpiTemplate::Game::Scripts::Utility {
namespace {

TEST(UIScaleUtilityTest, TheFactorIsTheAspectRatioOverTheReferenceClampedToHalfAndTheClamp) {
  const Engine::Vector2 reference{1125.0f, 2436.0f};
  struct Case {
    float width, height, factor;
  };
  // The reference ratio is 1125 / 2436 = 0.46182. Landscape 2048 x 1536 gives 1.3333 / 0.46182 =
  // 2.89, cut to the 1.7 passed in; 600 x 3000 gives 0.2 / 0.46182 = 0.43, raised to 0.5.
  for (const Case& c : {
           Case{1125, 2436, 1.0f},      // the design resolution
           Case{1080, 1920, 1.21800f},  // 0.5625 / 0.46182
           Case{1080, 2340, 0.99938f},  // a 9:19.5 phone
           Case{1536, 2048, 1.62400f},  // a tablet
           Case{2048, 1536, 1.7f},      // landscape: clamped
           Case{600, 3000, 0.5f},       // very tall: at least half
       }) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_NEAR(UIScaleUtility::ScaleFactor(c.width, c.height, reference, 1.7f), c.factor, 1e-4f);
  }
  // A zero reference has no usable ratio, so the factor falls back to 1.
  EXPECT_EQ(UIScaleUtility::ScaleFactor(1080, 1920, {0.0f, 0.0f}, 1.7f), 1.0f);
}

// Activation scales the target from the scale it had then; deactivation puts that scale back.
TEST(UIScaleUtilityTest, ActivationScalesTheObjectOrItsContentAndDeactivationRestoresIt) {
  Engine::HeadlessPlatform platform;
  Engine::Screen::SetResolution(1080, 1920);
  struct Case {
    bool scaleContent, setContent;
    const char* scaled;
  };
  // With content scaling off the object itself is scaled; with it on, the first child is, unless
  // content was set explicitly.
  for (const Case& c : {Case{false, false, "Self"}, Case{true, false, "First"}, Case{true, true, "Second"}}) {
    SCOPED_TRACE(c.scaled);
    Engine::GameObject& self = platform.scene().CreateGameObject("Self");
    // Inactive from the start, so the component gets its settings before the activation that
    // applies them.
    self.SetActive(false);
    Engine::GameObject& first = platform.scene().CreateGameObject("First", &self.transform());
    Engine::GameObject& second = platform.scene().CreateGameObject("Second", &self.transform());
    // The z scale differs from x and y to show that the factor multiplies each axis: 2 becomes
    // 2.436 and 1 becomes 1.218.
    for (Engine::GameObject* go : {&self, &first, &second}) go->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    auto& utility = self.AddComponent<UIScaleUtility>();
    utility.SetScaleContent(c.scaleContent);
    if (c.setContent) utility.SetContent(&second.transform());

    self.SetActive(true);
    for (Engine::GameObject* go : {&self, &first, &second}) {
      const float expected = go->Name() == c.scaled ? 2.0f * 1.218f : 2.0f;
      EXPECT_NEAR(go->transform().LocalScale().x, expected, 1e-3f) << go->Name();
      EXPECT_NEAR(go->transform().LocalScale().z, go->Name() == c.scaled ? 1.218f : 1.0f, 1e-3f)
          << go->Name();
    }
    self.SetActive(false);
    // Compared exactly, because the stored scale is put back; dividing by the factor could leave a
    // rounding error.
    for (Engine::GameObject* go : {&self, &first, &second}) EXPECT_EQ(go->transform().LocalScale().x, 2.0f);
  }
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Utility
