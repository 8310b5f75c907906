/*
 * Checks how rectangles are placed from anchors, pivot, size and position, how screen points map
 * into them, and how canvases scale to the screen. Tables of cases set the inputs, then compare
 * local rectangles, world corners or scale factors with values worked out by hand. The layout
 * tests hang children under a plain 400 x 200 parent; the screen tests use an overlay canvas,
 * where one world unit is one pixel. Bad input, such as infinite sizes or a zero scale, has to log
 * an error and leave the old value.
 */
#include <cmath>
#include <functional>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::RectTransformUtility;
using Engine::Vector2;
using Engine::Vector3;

// For values that have passed through floating-point transforms; the label tells which of several
// comparisons failed.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public testing::Test, public UiTest::UiFixture {
 protected:
  // A 400 x 200 parent whose pivot sits at its lower-left corner, at the world origin.
  RectTransformTest() : parent(MakeRect("Parent", nullptr)) {
    parent.SetPivot({0, 0});
    parent.SetSizeDelta({400, 200});
    parent.SetAnchoredPosition({0, 0});
  }
  // A null parent makes a root object. The cast holds because the object is created with a
  // RectTransform as its transform.
  RectTransform& MakeRect(const std::string& name, Engine::Transform* under) {
    return static_cast<RectTransform&>(scene().CreateGameObjectWith<RectTransform>(name, under).transform());
  }
  RectTransform& parent;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // Measured from the pivot, so its corner is minus pivot times size: a centred pivot on 100 x
    // 50 gives (-50, -25).
    Rect rect;           // local
    Vector2 lowerLeft;   // world corner 0
    Vector2 upperRight;  // world corner 2
  };
  // The size is the distance between the anchors plus sizeDelta, and the anchored position runs
  // from the anchor point to the pivot. CentreAnchorOffset: the anchor is at (200, 100), the pivot
  // at (210, 80), and half the size less gives (160, 55). StretchBothWithInset: the anchors span
  // 400 x 200, so (-20, -40) leaves 380 x 160, inset by 10 and 20 on each side.
  const Case cases[] = {
      {"CentreAnchorCentrePivot",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {100, 50},
       {0, 0},
       {-50, -25, 100, 50},
       {150, 75},
       {250, 125}},
      {"CentreAnchorOffset",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {100, 50},
       {10, -20},
       {-50, -25, 100, 50},
       {160, 55},
       {260, 105}},
      {"TopRightAnchorTopRightPivot",
       {1, 1},
       {1, 1},
       {1, 1},
       {100, 50},
       {-10, -10},
       {-100, -50, 100, 50},
       {290, 140},
       {390, 190}},
      {"StretchBothWithInset",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-20, -40},
       {0, 0},
       {-190, -80, 380, 160},
       {10, 20},
       {390, 180}},
      {"StretchHorizontalBottomPivot",
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 30},
       {0, 5},
       {-200, 0, 400, 30},
       {0, 5},
       {400, 35}},
      {"LowerLeftPivotAtAnchor",
       {0, 0},
       {0, 0},
       {0, 0},
       {80, 40},
       {20, 30},
       {0, 0, 80, 40},
       {20, 30},
       {100, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& r = MakeRect(c.name, &parent);
    r.SetAnchorMin(c.anchorMin);
    r.SetAnchorMax(c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.sizeDelta);
    r.SetAnchoredPosition(c.anchored);
    EXPECT_EQ(r.Rect(), c.rect);
    ExpectNear(r.AnchoredPosition(), c.anchored, "anchored position");
    auto corners = r.GetWorldCorners();
    ExpectNear({corners[0].x, corners[0].y}, c.lowerLeft, "lower left");
    ExpectNear({corners[2].x, corners[2].y}, c.upperRight, "upper right");
    // Corners run from lower left to upper left to upper right, so corner 1 takes its x from
    // corner 0 and its y from corner 2.
    ExpectNear({corners[1].x, corners[1].y}, {c.lowerLeft.x, c.upperRight.y}, "upper left");
    // The offset runs from the lower anchor to the lower-left corner. For
    // TopRightAnchorTopRightPivot that is (290, 140) - (400, 200) = (-110, -60).
    ExpectNear(r.OffsetMin(),
               Vector2(c.lowerLeft.x, c.lowerLeft.y) - Vector2(c.anchorMin.x * 400, c.anchorMin.y * 200),
               "offset min");
  }
}

TEST_F(RectTransformTest, ChangingAParentKeepsChildrenOnTheirAnchors) {
  RectTransform& corner = MakeRect("Corner", &parent);  // pinned 10 px inside the top-right corner
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({50, 50});
  corner.SetAnchoredPosition({-10, -10});
  RectTransform& fill = MakeRect("Fill", &parent);
  UiTest::UiFixture::Stretch(fill.gameObject());
  RectTransform& inFill = MakeRect("InFill", &fill);  // centred in the stretched child
  inFill.SetAnchoredPosition({0, 0});

  // The parent's pivot is its lower-left corner, so it grows up and to the right. The top-right
  // anchor moves to (800, 600) and Corner to (790, 590). Fill takes the new size, and InFill
  // follows to the new centre, although neither is touched here.
  parent.SetSizeDelta({800, 600});
  ExpectNear(corner.AnchoredPosition(), {-10, -10}, "corner anchored");
  ExpectNear(Vector2(corner.Position().x, corner.Position().y), {790, 590}, "corner world");
  EXPECT_EQ(fill.Rect(), Rect(-400, -300, 800, 600));
  ExpectNear(Vector2(inFill.Position().x, inFill.Position().y), {400, 300}, "grandchild world");

  // With the pivot at the top right, the parent now reaches from (-800, -600) to the origin. The
  // corner's anchor is therefore at the origin and the corner itself at (-10, -10).
  parent.SetPivot({1, 1});  // the rectangle moves around the parent's position; children follow it
  ExpectNear(Vector2(corner.Position().x, corner.Position().y), {-10, -10}, "after pivot change");

  // Moving through the Transform API moves the anchored position too.
  corner.SetLocalPosition(corner.LocalPosition() + Vector3(5, 0, 0));
  ExpectNear(corner.AnchoredPosition(), {-5, -10}, "after a local move");
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndOffsets) {
  RectTransform& r = MakeRect("R", &parent);
  r.SetAnchorMin({0.25f, 0});
  r.SetAnchorMax({0.75f, 1});
  // The anchors are 200 apart in both directions: half of 400 across and all of 200 up. A size of
  // 300 x 50 thus needs a sizeDelta of (100, -150).
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
  EXPECT_EQ(r.Rect().Size(), Vector2(300, 50));
  EXPECT_EQ(r.SizeDelta(), Vector2(100, -150));

  // The anchors are at (100, 0) and (300, 200), so the corners go to (110, 20) and (270, 160),
  // which leaves 160 x 140.
  r.SetOffsetMin({10, 20});
  r.SetOffsetMax({-30, -40});
  ExpectNear(r.OffsetMin(), {10, 20}, "offset min");
  ExpectNear(r.OffsetMax(), {-30, -40}, "offset max");
  EXPECT_EQ(r.Rect().Size(), Vector2(160, 140));

  Engine::LogCapture log;
  // One component that is not finite is enough to refuse the whole value. Each call logs one
  // error, and the size stays as it was.
  r.SetSizeDelta({std::nanf(""), 1});
  r.SetAnchoredPosition({1, INFINITY});
  EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
  EXPECT_EQ(r.Rect().Size(), Vector2(160, 140));
}

TEST_F(RectTransformTest, ScreenPointConversionOnAnOverlayCanvas) {
  auto& canvas = MakeCanvas("Canvas");
  auto& go = scene().CreateGameObjectWith<RectTransform>("Box", &canvas.transform());
  RectTransform& box = UiFixture::Place(go, {300, 400}, {200, 100});  // spans x 200..400, y 350..450

  struct Case {
    const char* name;
    std::function<void(RectTransform&)> pose;
    Vector2 screen;
    // Empty when the screen point has no matching point on the rectangle's plane.
    std::optional<Vector2> local;
    bool contains;
  };
  // The lower and left edges belong to the rectangle, the upper and right ones do not, so two
  // rectangles side by side do not both claim the edge they share. A point outside still gets a
  // local position, as the plane goes on past the edges.
  const Case cases[] = {
      {"Centre", [](RectTransform&) {}, {300, 400}, Vector2(0, 0), true},
      {"LowerLeftEdgeIsInside", [](RectTransform&) {}, {200, 350}, Vector2(-100, -50), true},
      {"UpperRightEdgeIsOutside", [](RectTransform&) {}, {400, 450}, Vector2(100, 50), false},
      {"Outside", [](RectTransform&) {}, {100, 400}, Vector2(-200, 0), false},
      {"ScaledTwice",
       [](RectTransform& r) {
         // 160 px from the centre is 80 local units at double scale, a point that would be outside
         // at normal scale.
         r.SetLocalScale({2, 2, 1});
       },
       {460, 400},
       Vector2(80, 0),
       true},
      {"TurnedQuarter",
       [](RectTransform& r) {
         // After a quarter turn the local x axis points up the screen, so 80 px above the centre
         // is (80, 0).
         r.SetLocalEulerAngles({0, 0, 90});
       },
       {300, 480},
       Vector2(80, 0),
       true},
      {"MovedInDepth",
       [](RectTransform& r) { r.SetLocalPosition(r.LocalPosition() + Vector3(0, 0, -500)); },
       {310, 400},
       Vector2(10, 0),
       true},
      {"TiltedAboutX",
       [](RectTransform& r) {
         // Seen at 60 degrees, heights shrink by cos 60 = 0.5, so 20 px on screen are 40 local
         // units.
         r.SetLocalEulerAngles({60, 0, 0});
       },
       {300, 420},
       Vector2(0, 40),
       true},
      {"EdgeOn",
       [](RectTransform& r) {
         // The plane now lies along the line of sight, so there is no single point where they
         // meet.
         r.SetLocalEulerAngles({0, 90, 0});
       },
       {300, 400},
       std::nullopt,
       false},
      {"ScaledToZero",
       [](RectTransform& r) {
         // A zero scale squeezes all local x values together, and no local point can be worked
         // back from it.
         r.SetLocalScale({0, 1, 1});
       },
       {300, 400},
       std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is shared by the rows, so each pose has to start from the same state. Depth needs
    // its own reset, because the anchored position does not cover z and MovedInDepth changes it.
    box.SetLocalScale({1, 1, 1});
    box.SetLocalRotation(Engine::Quaternion::Identity());
    box.SetAnchoredPosition({300, 400});
    box.SetLocalPosition({box.LocalPosition().x, box.LocalPosition().y, 0});
    c.pose(box);
    std::optional<Vector2> local = RectTransformUtility::ScreenPointToLocalPointInRectangle(box, c.screen);
    // Stops the test on a mismatch, so the expected value is not read when it is empty.
    ASSERT_EQ(local.has_value(), c.local.has_value());
    if (local) ExpectNear(*local, *c.local, "local point");
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(box, c.screen), c.contains);
  }

  // A camera hook: a ray from behind the screen through a point offset by (+50, 0) maps there.
  Engine::ScreenRay camera = [](Vector2 p) {
    return Engine::Ray(Vector3(p.x + 50, p.y, -10), Vector3::Forward());
  };
  // The last row left the box with a zero scale, which would give no hit at all.
  box.SetLocalRotation(Engine::Quaternion::Identity());
  box.SetLocalScale({1, 1, 1});
  std::optional<Vector3> world =
      RectTransformUtility::ScreenPointToWorldPointInRectangle(box, {300, 400}, camera);
  ASSERT_TRUE(world.has_value());
  EXPECT_NEAR(world->x, 350, 1e-3f);
  // A camera looking away from the canvas sees nothing of it.
  Engine::ScreenRay away = [](Vector2 p) { return Engine::Ray(Vector3(p.x, p.y, -10), Vector3::Back()); };
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {300, 400}, away));
}

TEST_F(RectTransformTest, ARootOverlayCanvasCoversTheScreenAndFollowsIt) {
  auto& canvas = MakeCanvas("Canvas");
  auto& rect = *canvas.rectTransform();
  RectTransform& topBar = MakeRect("TopBar", &rect);  // full width, 100 units tall, at the top
  topBar.SetAnchorMin({0, 1});
  topBar.SetAnchorMax({1, 1});
  topBar.SetPivot({0.5f, 1});
  topBar.SetSizeDelta({0, 100});
  topBar.SetAnchoredPosition({0, 0});

  EXPECT_EQ(rect.Rect(), Rect(-540, -1170, 1080, 2340));
  auto corners = topBar.GetWorldCorners();
  EXPECT_EQ(corners[0], Vector3(0, 2240, 0));
  EXPECT_EQ(corners[2], Vector3(1080, 2340, 0));

  // At scale 2 the 720 x 1280 screen is 360 x 640 units. The bar's 100 units take 200 px, so its
  // lower edge is at 1280 - 200 = 1080.
  Engine::Screen::SetResolution(720, 1280);
  canvas.SetScaleFactor(2);
  corners = topBar.GetWorldCorners();
  EXPECT_EQ(rect.Rect().Size(), Vector2(360, 640));
  EXPECT_EQ(corners[0], Vector3(0, 1080, 0));  // 100 units are 200 pixels
  EXPECT_EQ(corners[2], Vector3(720, 1280, 0));

  Engine::LogCapture log;
  // Both calls are refused with one error each: a zero scale, and a screen whose width is zero.
  canvas.SetScaleFactor(0);
  Engine::Screen::SetResolution(0, 100);
  EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
  EXPECT_EQ(canvas.ScaleFactor(), 2);
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthOrHeightLogarithmically) {
  struct Case {
    int width, height;
    float match, factor;
  };
  // Reference 1080 x 1920.
  const Case cases[] = {{1080, 1920, 0, 1},      {2160, 1920, 0, 2},   {2160, 1920, 1, 1},
                        {2160, 3840, 0.5f, 2},   {540, 3840, 0.5f, 1}, {1080, 2340, 1, 2340.0f / 1920.0f},
                        {1080, 2340, 0.0f, 1.0f}};
  auto& canvas = MakeCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<Engine::CanvasScaler>();
  scaler.SetScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    scaler.SetMatchWidthOrHeight(c.match);
    Engine::Screen::SetResolution(c.width, c.height);
    EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-5f);
    // The canvas width in units times the factor has to give back the screen width in pixels.
    EXPECT_NEAR(canvas.rectTransform()->Rect().width * c.factor, static_cast<float>(c.width), 1e-2f);
  }
  scaler.SetEnabled(false);
  EXPECT_EQ(canvas.ScaleFactor(), 1);
}

// Expanding keeps the whole reference screen inside any screen: the canvas grows along the longer side.
TEST_F(RectTransformTest, AnExpandingCanvasScalerFitsTheReferenceInsideEveryScreen) {
  struct Case {
    int width, height;
    float factor;
  };
  // The factor is the smaller of the two ratios. For 1536 x 2048 these are about 1.42 and 1.07, so
  // 1.07 is taken and the canvas becomes 1440 x 1920 units: the height fits exactly and the width
  // has room to spare.
  const Case cases[] = {{1080, 1920, 1},
                        {1080, 2340, 1},
                        {1536, 2048, 2048.0f / 1920.0f},
                        {1920, 1080, 1080.0f / 1920.0f},
                        {540, 960, 0.5f}};
  auto& canvas = MakeCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<Engine::CanvasScaler>();
  scaler.SetScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
  scaler.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Engine::Screen::SetResolution(c.width, c.height);
    EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-5f);
    const Vector2 size = canvas.rectTransform()->Rect().Size();
    EXPECT_GE(size.x, 1080.0f - 1e-2f);
    EXPECT_GE(size.y, 1920.0f - 1e-2f);
  }
}

}  // namespace
