/*
 * Drives the overlay manager inside a headless world and checks which overlay is active, what gets
 * reported and at what moment. The tests that need a manager build their own NavWorld, which
 * records manager events in a journal and lets time pass only through Step or Settle. An
 * expectation placed before the first such call therefore proves that something happened inside
 * the manager call itself, while one placed after it covers animated work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "navigation/LoadingOverlayParams.h"
#include "navigation/OverlayManager.h"
#include "navigation/OverlayParams.h"
#include "tests/navigation/NavigationTestSupport.h"

namespace {

using NavTest::Journal;
using NavTest::NavWorld;
using ZelkoNavigation::OverlayParams;
using Names = std::vector<std::string>;

// Builds params that skip the animation, so Opened and Closed arrive before Open and Close return
// and a test can check them without stepping a frame.
std::shared_ptr<OverlayParams> InstantOverlay(const std::string& type) {
  return std::make_shared<OverlayParams>(type, false, true, false);
}

TEST(OverlayManagerTest, GuardedOpenRefusesWhileAnOverlayIsActiveUnguardedOpenReplacesIt) {
  NavWorld world;
  world.overlays->Open("Y");
  EXPECT_EQ(world.overlays->Open("X"), nullptr);
  EXPECT_EQ(world.Errors(),
            (Names{"[ContentManagerBase] : Can NOT open X overlay because Y is ALREADY active!"}));
  EXPECT_EQ(world.ActiveOverlay(), "Y");

  // Passing params instead of a type name takes the unguarded path: X becomes active although Y
  // still is, and Y's object is left switched on rather than closed.
  EXPECT_EQ(world.overlays->Open(std::make_shared<OverlayParams>("X")), &world.Overlay("X"));
  EXPECT_EQ(world.ActiveOverlay(), "X");
  EXPECT_TRUE(world.Overlay("Y").gameObject().ActiveSelf());
  world.Settle(0.5);
  EXPECT_EQ(world.Entries("overlay:Opened"), (Names{"X"}));  // Y was replaced before it finished

  // The replaced overlay closing on its own is not the manager's business any more.
  world.Overlay("Y").Close();
  world.Settle(0.5);
  EXPECT_FALSE(world.Overlay("Y").gameObject().ActiveSelf());
  EXPECT_TRUE(world.Entries("overlay:Closed").empty());
  EXPECT_EQ(world.ActiveOverlay(), "X");
}

TEST(OverlayManagerTest, WithoutAnimationOpenAndCloseReportInsideTheCall) {
  NavWorld world;
  world.overlays->Open(InstantOverlay("X"));
  EXPECT_EQ(world.journal, (Journal{"overlay:Opening X", "overlay:ActiveViewChanged X", "overlay:Opened X"}));
  EXPECT_EQ(world.Overlay("X").transform().LocalScale(), Engine::Vector3::One());
  world.overlays->Close();
  EXPECT_EQ(world.journal.back(), "overlay:Closed X");
  EXPECT_FALSE(world.Overlay("X").gameObject().ActiveSelf());
  EXPECT_EQ(world.overlays->PreviousOverlayView.Get(), &world.Overlay("X"));
}

TEST(OverlayManagerTest, WithAnimationOpenAndCloseTakeTheirTime) {
  NavWorld world;
  world.overlays->Open("X");
  EXPECT_EQ(world.Overlay("X").transform().LocalScale(), Engine::Vector3(0.3f, 0.3f, 0.3f));
  // 0.25 s falls short of the 0.3 s opening animation; the next 0.1 s brings the total to 0.35 s
  // and passes its end.
  world.Step(1, 0.25);
  EXPECT_TRUE(world.Entries("overlay:Opened").empty());
  world.Step(1, 0.1);
  EXPECT_EQ(world.Entries("overlay:Opened"), (Names{"X"}));
  EXPECT_EQ(world.Overlay("X").transform().LocalScale(), Engine::Vector3::One());
  world.overlays->Close();
  // Closing is quicker than opening: still unfinished after 0.15 s, but reported by 0.25 s, a
  // point at which the opening was still running.
  world.Step(1, 0.15);
  EXPECT_TRUE(world.Entries("overlay:Closed").empty());
  world.Step(1, 0.1);
  EXPECT_EQ(world.Entries("overlay:Closed"), (Names{"X"}));
  EXPECT_EQ(world.Overlay("X").transform().LocalScale(), Engine::Vector3(0.3f, 0.3f, 0.3f));
}

TEST(OverlayManagerTest, ClosingDuringTheOpeningAnimationNeverReportsOpened) {
  NavWorld world;
  int viewOpened = 0;
  Engine::Connection counting = world.Overlay("X").Opened.Subscribe([&] { ++viewOpened; });
  world.overlays->Open("X");
  world.Step(2);
  world.overlays->Close();
  world.Settle(1.0);
  EXPECT_EQ(viewOpened, 0);
  // Ending at 0.3 rather than 1 shows that the interrupted opening animation did not go on writing
  // the scale after the close.
  EXPECT_EQ(world.Overlay("X").transform().LocalScale(), Engine::Vector3(0.3f, 0.3f, 0.3f));
  EXPECT_TRUE(world.Entries("overlay:Opened").empty());
  EXPECT_EQ(world.Entries("overlay:Closed"), (Names{"X"}));
  EXPECT_EQ(world.ActiveOverlay(), "");
}

TEST(OverlayManagerTest, CloseButtonIsShownOnceOpen) {
  NavWorld world;
  world.overlays->CloseButtonClicked();
  EXPECT_EQ(world.Errors(), (Names{"[ContentManagerBase] : ActivePopupView is NULL!"}));
  world.overlays->Open("Y");
  world.Step();
  EXPECT_FALSE(world.overlayCloseButton->gameObject().ActiveSelf());
  // One frame after Open the overlay is still animating, so this click must be ignored; the press
  // after settling is the one that closes Y.
  world.overlays->CloseButtonClicked();
  world.Settle(0.5);
  ASSERT_EQ(world.ActiveOverlay(), "Y");
  world.overlayCloseButton->Press();
  world.Settle(0.5);
  EXPECT_EQ(world.ActiveOverlay(), "");
  EXPECT_EQ(world.overlayCloseButton->onClick.SubscriberCount(), 0u);
}

TEST(OverlayManagerTest, ParamsDefaults) {
  // The constructor argument ends up in AnimationEnabled, which a plain OverlayParams leaves on.
  ZelkoNavigation::LoadingOverlayParams loading(false);
  EXPECT_EQ(loading.ContentType(), "LoadingOverlay");
  EXPECT_FALSE(loading.AnimationEnabled);
  EXPECT_FALSE(loading.IgnoreCloseButton);
  EXPECT_TRUE(loading.ShowBackgroundImage);
  OverlayParams plain("X");
  EXPECT_TRUE(plain.AnimationEnabled);
}

}  // namespace
