#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "navigation/BlackenManager.h"
#include "navigation/OverlayParams.h"
#include "tests/navigation/NavigationTestSupport.h"

namespace {

using NavTest::NavWorld;
using ZelkoNavigation::OverlayParams;

std::shared_ptr<OverlayParams> Instant(const std::string& type) {
  return std::make_shared<OverlayParams>(type, false, true, false);
}

// Where the dimming image is: "off", or the root it dims under ("popups", "overlays"); it is
// always the first child there.
std::string Dimming(NavWorld& world) {
  if (!world.background->gameObject().ActiveSelf()) return "off";
  Engine::Transform* parent = world.background->Parent();
  EXPECT_EQ(world.background->GetSiblingIndex(), 0u);
  if (parent == world.popupRoot) return "popups";
  if (parent == world.overlayRoot) return "overlays";
  return "elsewhere";
}

std::string ParentOf(NavWorld& world, Engine::Transform* object) {
  if (object->Parent() == world.background) return "lifted";
  if (object->Parent() == world.hud) return "hud";
  return "elsewhere";
}

TEST(BlackenManagerTest, DimmingFollowsAPopup) {
  NavWorld world;
  EXPECT_EQ(Dimming(world), "off");
  world.popups->Register("P3");
  world.Settle(1.0);
  EXPECT_EQ(Dimming(world), "popups");
  world.popups->Close();
  ASSERT_TRUE(world.platform.StepUntil([&] { return world.journal.back() == "popup:Closed P3"; }, 60));
  EXPECT_EQ(Dimming(world), "popups");  // closed, but the next popup may follow
  world.Settle(0.5);                    // the wait list ran empty
  EXPECT_EQ(Dimming(world), "off");
}

TEST(BlackenManagerTest, DimmingFollowsAnOverlay) {
  NavWorld world;
  world.overlays->Open(Instant("Y"));
  EXPECT_EQ(Dimming(world), "overlays");
  world.overlays->Close();
  EXPECT_EQ(Dimming(world), "off");
  EXPECT_EQ(world.background->Parent(), world.popupRoot);
}

TEST(BlackenManagerTest, DimmingMovesBetweenTheOverlayAndThePopupRoots) {
  NavWorld world;
  world.overlays->Open(Instant("Y"));
  world.popups->Register("P3");
  world.Settle(1.0);
  ASSERT_EQ(world.ActivePopup(), "P3");
  EXPECT_EQ(Dimming(world), "overlays");  // the popup does not take the dimming from the overlay
  world.overlays->Close();
  EXPECT_EQ(Dimming(world), "popups");  // stays on: a popup is shown
  world.popups->Close();
  world.Settle(1.0);
  EXPECT_EQ(Dimming(world), "off");

  // An overlay over a shown popup takes the dimming, and gives it back when it closes.
  world.popups->Register("P3");
  world.Settle(1.0);
  world.overlays->Open(Instant("Y"));
  EXPECT_EQ(Dimming(world), "overlays");
  world.popups->Close();
  world.Settle(1.0);
  EXPECT_EQ(Dimming(world), "overlays");  // the wait list ran empty, the overlay still shows
  world.overlays->Close();
  EXPECT_EQ(Dimming(world), "off");
}

TEST(BlackenManagerTest, TransparentPopupsShowWithoutDimming) {
  NavWorld world;
  const float initial = world.backgroundImage->Color().a;
  EXPECT_FLOAT_EQ(world.dimmer->InitialAlpha(), NavWorld::DimAlpha);
  world.popups->Register("Transparent");
  world.Settle(1.0);
  EXPECT_EQ(world.backgroundImage->Color().a, 0.0f);
  EXPECT_FLOAT_EQ(world.backgroundImage->Color().r, 0.1f);  // only the alpha changes
  world.popups->Close();
  world.Settle(1.0);
  EXPECT_EQ(world.backgroundImage->Color().a, initial);
}

TEST(BlackenManagerTest, ListedObjectsAreLiftedAboveTheDimmingFirstMatchOnly) {
  NavWorld world;
  // Lifted1 lists P1 and X, Lifted2 lists P1 and P2.
  world.popups->Register("P1");
  world.Settle(1.0);
  EXPECT_EQ(ParentOf(world, world.lifted1), "lifted");
  EXPECT_EQ(ParentOf(world, world.lifted2), "hud");
  world.popups->Close();
  world.Settle(1.0);
  EXPECT_EQ(ParentOf(world, world.lifted1), "hud");

  world.popups->Register("P2");
  world.Settle(1.0);
  EXPECT_EQ(ParentOf(world, world.lifted1), "hud");
  EXPECT_EQ(ParentOf(world, world.lifted2), "lifted");
  EXPECT_EQ(world.lifted1->GetSiblingIndex(), 0u);

  // An overlay decides over the popup below it; the first match ends the pass, so Lifted2 is
  // left where it was.
  world.overlays->Open(Instant("X"));
  EXPECT_EQ(ParentOf(world, world.lifted1), "lifted");
  EXPECT_EQ(ParentOf(world, world.lifted2), "lifted");
  world.overlays->Close();
  EXPECT_EQ(ParentOf(world, world.lifted1), "hud");
  EXPECT_EQ(ParentOf(world, world.lifted2), "lifted");
}

}  // namespace
