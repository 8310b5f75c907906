/*
 * Checks that the UI builder places elements by size, position and anchor, and that the pictures
 * and labels it makes do not catch taps. The geometry test compares world corners under a parent
 * centred on the origin, while the touch test stacks a picture and a label over a button and reads
 * the journal that the button writes to.
 */
#include "engine/ui/UiBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using Engine::RectTransform;
using Engine::UiBuilder;
using Engine::Vector2;

// Corner 0 is the lower left and corner 2 the upper right, which together fix an upright
// rectangle.
void ExpectCorners(const RectTransform& rect, Vector2 lowerLeft, Vector2 upperRight) {
  const auto corners = rect.GetWorldCorners();
  EXPECT_NEAR(corners[0].x, lowerLeft.x, 1e-3f);
  EXPECT_NEAR(corners[0].y, lowerLeft.y, 1e-3f);
  EXPECT_NEAR(corners[2].x, upperRight.x, 1e-3f);
  EXPECT_NEAR(corners[2].y, upperRight.y, 1e-3f);
}

class UiBuilderTest : public testing::Test, public UiTest::UiFixture {};

TEST_F(UiBuilderTest, ElementsSitOnTheirAnchorsAndFullScreenFollowsItsParent) {
  // A root element: a 400 x 200 rectangle centred on the world origin.
  RectTransform& parent = UiBuilder::Element(scene(), "Parent", nullptr, {400, 200});
  struct Case {
    const char* name;
    Vector2 size, position, anchor;
    Vector2 lowerLeft, upperRight;
  };
  // The parent spans x -200..200 and y -100..100. For the top edge case the anchor is at y 100, so
  // the centre is at 60 and the height of 50 gives 35..85. In the corner case the centre is (-200
  // + 40, -100 + 20).
  const Case cases[] = {
      {"Centre", {100, 50}, {0, 0}, {0.5f, 0.5f}, {-50, -25}, {50, 25}},
      {"BelowTheTopEdge", {100, 50}, {0, -40}, {0.5f, 1.0f}, {-50, 35}, {50, 85}},
      {"InsideTheLowerLeftCorner", {80, 40}, {40, 20}, {0.0f, 0.0f}, {-200, -100}, {-120, -60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rect = UiBuilder::Element(scene(), c.name, &parent, c.size, c.position, c.anchor);
    ExpectCorners(rect, c.lowerLeft, c.upperRight);
  }

  RectTransform& fill = UiBuilder::FullScreen(scene(), "Fill", &parent);
  ExpectCorners(fill, {-200, -100}, {200, 100});
  // Nothing is set on the fill itself, so its new corners must come from its parent's size.
  parent.SetSizeDelta({800, 600});
  ExpectCorners(fill, {-400, -300}, {400, 300});
}

// Pictures and labels decorate: a tap on one reaches the button under it.
TEST_F(UiBuilderTest, PicturesAndLabelsLetTouchesThroughToWhatIsUnderThem) {
  Engine::Canvas& canvas = MakeCanvas("Canvas");
  MakeTarget<UiTest::ClickRecorder>("Button", canvas.transform(), {500, 500}, {200, 100});
  RectTransform& picture =
      UiBuilder::Element(scene(), "Picture", &canvas.transform(), {300, 300}, {500, 500}, {0, 0});
  UiBuilder::Picture(picture, Engine::Color::White(), "Badge");
  RectTransform& label =
      UiBuilder::Element(scene(), "Label", &canvas.transform(), {300, 300}, {500, 500}, {0, 0});
  UiBuilder::Label(label, 40.0f, Engine::Color::White()).SetText("Over the button");
  platform.Step();
  // Both rectangles must really cover the tapped point, or the click below would prove nothing
  // about letting touches through.
  ASSERT_TRUE(Engine::RectTransformUtility::RectangleContainsScreenPoint(picture, {500, 500}));
  ASSERT_TRUE(Engine::RectTransformUtility::RectangleContainsScreenPoint(label, {500, 500}));

  pointer.Tap({500, 500});
  EXPECT_THAT(journal.Names(), testing::ElementsAre("Button.Click"));
}

}  // namespace
