/*
 * Checks a two-state switch: its knobs, its fill and the order of its events, both when set at
 * once and when animated. The fixture wires the slider to two end positions, two knobs and a
 * filled image, and records its three events in one list. Initialize sets the first state without
 * motion, and SwitchState then flips it with a slide that needs stepped frames to finish.
 */
#include "templates/SliderButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UiTestSupport.h"

using Engine::Vector3;
using Game::ZelkoTemplates::UI::SliderButton;

namespace {

class SliderButtonTest : public testing::Test, public UiTest::UiFixture {
 protected:
  SliderButtonTest() {
    Engine::GameObject& root = scene().CreateGameObject("Switch");
    slider = &root.AddComponent<SliderButton>();
    // The ends are at x 100 and -100 and the knobs start at 0, so a knob that was not moved cannot
    // pass for one that reached an end.
    auto make = [&](const char* name, float x) -> Engine::Transform& {
      Engine::Transform& t = scene().CreateGameObject(name, &root.transform()).transform();
      t.SetPosition(Vector3(x, 7, 3));
      return t;
    };
    slider->enabledPosition = &make("On", 100);
    slider->disabledPosition = &make("Off", -100);
    slider->enabledKnob = &make("KnobOn", 0);
    slider->disabledKnob = &make("KnobOff", 0);
    Engine::Canvas& canvas = MakeCanvas("Canvas");
    fill = &MakeImage("Fill", canvas.transform(), {500, 500}, {200, 50});
    fill->SetType(Engine::ImageType::Filled);
    slider->activeImage = fill;
    subscriptions.push_back(slider->OnClick.Subscribe([this] { calls.push_back("click"); }));
    subscriptions.push_back(slider->OnSwitchedOn.Subscribe([this] { calls.push_back("on"); }));
    subscriptions.push_back(slider->OnSwitchedOff.Subscribe([this] { calls.push_back("off"); }));
  }

  SliderButton* slider = nullptr;
  Engine::Image* fill = nullptr;
  std::vector<std::string> calls;
  // Declared after `calls`, so the connections are destroyed before the list their handlers write
  // to.
  std::vector<Engine::Connection> subscriptions;
};

// No frame is stepped, so the knob and fill must jump to their final values. The events are raised
// for the first state too, "click" before "off".
TEST_F(SliderButtonTest, InitializeOffShowsTheDisabledKnobAndEmptiesTheFillAtOnce) {
  slider->Initialize(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "off"}));
  EXPECT_FALSE(slider->enabledKnob->gameObject().ActiveSelf());
  EXPECT_TRUE(slider->disabledKnob->gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(slider->disabledKnob->Position().x, -100.0f);
  EXPECT_FLOAT_EQ(slider->disabledKnob->Position().y, 7.0f);
}

TEST_F(SliderButtonTest, TwoQuickSwitchesEndInTheStartingState) {
  slider->Initialize(true);
  calls.clear();
  slider->SwitchState();
  // 3 frames are 0.05 s, so the second switch falls early in the first slide. The events are
  // expected before the slides end, and the later slide must win.
  platform.Step(3);
  slider->SwitchState();
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "off", "click", "on"}));
  platform.Step(60);
  EXPECT_TRUE(slider->IsEnabled());
  EXPECT_NEAR(slider->enabledKnob->Position().x, 100.0f, 1e-3f);
  EXPECT_NEAR(fill->FillAmount(), 1.0f, 1e-4f);
}

TEST_F(SliderButtonTest, AnimatedSwitchSlidesTheKnobsAndTheFill) {
  slider->Initialize(true);
  slider->SwitchState();
  platform.Step(15);  // 0.25 s: half way through the knob's 0.5 s
  float x = slider->disabledKnob->Position().x;
  // Just the bounds are checked midway, so the test does not depend on the easing curve.
  EXPECT_LT(x, 100.0f);
  EXPECT_GT(x, -100.0f);
  // 15 and 30 frames make 0.75 s, past the end of the knob's slide.
  platform.Step(30);
  EXPECT_NEAR(slider->disabledKnob->Position().x, -100.0f, 1e-3f);
  EXPECT_NEAR(fill->FillAmount(), 0.0f, 1e-4f);
}

}  // namespace
