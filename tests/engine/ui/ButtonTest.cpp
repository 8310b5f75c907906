/*
 * Drives an Engine::Button with simulated taps, presses and moves, and checks its click count and
 * selection state. The fixture puts one 200 x 100 button on a canvas and counts clicks through
 * onClick; the tests send pointer input at screen points and read the results back. A subclass
 * with its own press rule shows that the handlers can be replaced.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using Engine::SelectionState;
using Engine::Vector2;

class ButtonTest : public testing::Test, public UiTest::UiFixture {
 protected:
  ButtonTest() : canvas(MakeCanvas("Canvas")) {
    Engine::Image& image = MakeImage("Button", canvas.transform(), {500, 500}, {200, 100});
    button = &image.gameObject().AddComponent<Engine::Button>();
    clicks = button->onClick.Subscribe([this] { ++clickCount; });
  }
  Engine::Canvas& canvas;
  Engine::Button* button = nullptr;
  Engine::Connection clicks;
  int clickCount = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenInteractableThroughEveryGroup) {
  struct Case {
    const char* name;
    bool interactable, groupInteractable, ignoreParentGroups;
    int clicks;
  };
  // The clicks column serves two checks: zero clicks also means the Disabled state. In
  // GroupNotInteractable the outer group on the canvas disables the button; in
  // InnerGroupIgnoresParents the same outer group is cut off by the group on the button itself, so
  // the tap counts.
  for (const Case& c :
       {Case{"Interactable", true, true, false, 1}, Case{"NotInteractable", false, true, false, 0},
        Case{"GroupNotInteractable", true, false, false, 0},
        Case{"InnerGroupIgnoresParents", true, false, true, 1}}) {
    SCOPED_TRACE(c.name);
    clickCount = 0;
    button->SetInteractable(c.interactable);
    auto& outer = canvas.gameObject().AddComponent<Engine::CanvasGroup>();
    outer.SetInteractable(c.groupInteractable);
    auto& inner = button->gameObject().AddComponent<Engine::CanvasGroup>();
    inner.SetIgnoreParentGroups(c.ignoreParentGroups);
    pointer.Tap({500, 500});
    EXPECT_EQ(clickCount, c.clicks);
    EXPECT_EQ(button->State() == SelectionState::Disabled, c.clicks == 0);
    // Both groups sit on objects shared by the rows, so they must go before the next row adds its
    // own; the step lets the removal take effect.
    Engine::Destroy(outer);
    Engine::Destroy(inner);
    platform.Step();
  }
}

TEST_F(ButtonTest, PressAndHoverStatesFollowTheFinger) {
  std::vector<SelectionState> states;
  pointer.Down({500, 500});
  states.push_back(button->State());
  pointer.Move({900, 900});  // off the button: no longer pressed-looking, no click on release
  states.push_back(button->State());
  pointer.Move({510, 500});
  states.push_back(button->State());
  pointer.Up({510, 500});
  states.push_back(button->State());
  EXPECT_THAT(states, testing::ElementsAre(SelectionState::Pressed, SelectionState::Normal,
                                           SelectionState::Pressed, SelectionState::Normal));
  EXPECT_EQ(clickCount, 1);
  pointer.Down({500, 500});
  pointer.Move({900, 900});
  pointer.Up({900, 900});
  EXPECT_EQ(clickCount, 1);
  EXPECT_FALSE(button->IsPointerDown());
}

// A button that gives its own feedback and clicks on release over itself, as a template button does.
class ReleaseButton : public Engine::Button {
 public:
  bool pressed = false;
  void OnPointerDown(Engine::PointerEventData&) override { pressed = IsInteractable(); }
  void OnPointerUp(Engine::PointerEventData&) override {
    if (pressed && IsPointerInside()) Press();
    pressed = false;
  }
  // Clearing pressed here means that leaving and coming back does not revive the press, unlike the
  // plain button, which is Pressed again on return.
  void OnPointerExit(Engine::PointerEventData& d) override {
    Button::OnPointerExit(d);
    pressed = false;
  }
  // Empty so that Press in OnPointerUp stays the one source of clicks; the click event that
  // follows a release must add none.
  void OnPointerClick(Engine::PointerEventData&) override {}
};

TEST_F(ButtonTest, ASubclassReplacesTheHandlersAndAClickHandlerMayDestroyTheButton) {
  Engine::Image& image = MakeImage("Release", canvas.transform(), {500, 1500}, {200, 100});
  auto& custom = image.gameObject().AddComponent<ReleaseButton>();
  int customClicks = 0;
  Engine::Connection c = custom.onClick.Subscribe([&] {
    ++customClicks;
    Engine::Destroy(custom.gameObject());
  });
  pointer.Down({500, 1500});
  pointer.Move({900, 900});
  pointer.Move({500, 1500});
  pointer.Up({500, 1500});
  EXPECT_EQ(customClicks, 0);  // the exit ended the press
  pointer.Tap({500, 1500});
  EXPECT_EQ(customClicks, 1);
  pointer.Tap({500, 1500});
  EXPECT_EQ(customClicks, 1);
}

}  // namespace
