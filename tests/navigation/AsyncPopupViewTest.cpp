/*
 * Checks a popup whose content loads in the background: it waits until the view's ready flag is
 * set and then appears, or it closes unseen after a time out, a refused condition or an early
 * Close(). Each test registers the popup with the manager of a fresh world, steps frames, and
 * compares the active content, the journal and the log. Watch() collects in everShown whether the
 * popup's object was active after a step, so even a brief appearance is caught.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/AsyncPopupParams.h"
#include "navigation/OverlayParams.h"
#include "tests/navigation/NavigationTestSupport.h"

namespace {

using NavTest::NavWorld;
using NavTest::TestAsyncPopup;
using ZelkoNavigation::AsyncPopupParams;
using Names = std::vector<std::string>;

const std::string kTimedOut = "[AsyncPopupView] : Waiting timer has finished. Closing popup!";

class AsyncPopupViewTest : public ::testing::Test {
 protected:
  TestAsyncPopup& view() { return world.Popup<TestAsyncPopup>("Async"); }
  // Steps for `seconds`, noting whether the popup's object was ever active.
  void Watch(double seconds) {
    // A second counts as 60 steps and the cast drops any fraction, so 0.9 gives 54 steps. The flag
    // is set but not cleared here, so it covers all Watch() calls of a test, though not frames
    // stepped directly through world.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      world.Step();
      everShown = everShown || view().gameObject().ActiveSelf();
    }
  }

  NavWorld world;
  bool everShown = false;
};

TEST_F(AsyncPopupViewTest, TimesOutBehindTheLoadingOverlayWithoutEverShowing) {
  // The limit is 1 second: after 54 steps the popup still waits, and after 60 more, 114 in all,
  // the time out has closed it together with its overlay.
  world.popups->Register(std::make_shared<AsyncPopupParams>("Async", 1));
  Watch(0.9);
  EXPECT_EQ(world.ActiveOverlay(), "LoadingOverlay");
  EXPECT_FALSE(world.log.Contains(kTimedOut));
  Watch(1.0);
  EXPECT_TRUE(world.log.Contains(kTimedOut));
  EXPECT_FALSE(everShown);
  EXPECT_EQ(world.ActivePopup(), "");
  EXPECT_EQ(world.ActiveOverlay(), "");
  EXPECT_EQ(world.Entries("popup:Closed"), (Names{"Async"}));
  EXPECT_TRUE(world.Entries("popup:Opened").empty());
  EXPECT_EQ(world.Entries("overlay:Closed"), (Names{"LoadingOverlay"}));
  EXPECT_TRUE(world.Errors().empty());

  view().ready = true;  // too late: the content routine was stopped
  Watch(1.0);
  EXPECT_FALSE(everShown);
}

TEST_F(AsyncPopupViewTest, WithoutATimeOutItWaitsThenShowsOnceTheOverlayHasClosed) {
  world.popups->Register(std::make_shared<AsyncPopupParams>("Async", -1));
  // With -1 as the wait time, 300 steps go by without a time out. The popup already counts as
  // active for its manager while its object is still inactive.
  Watch(5.0);
  EXPECT_FALSE(everShown);
  EXPECT_EQ(world.ActivePopup(), "Async");
  EXPECT_EQ(world.ActiveOverlay(), "LoadingOverlay");

  view().ready = true;
  world.Step(3);
  EXPECT_EQ(world.ActiveOverlay(), "");
  EXPECT_TRUE(view().gameObject().ActiveSelf());
  EXPECT_TRUE(world.Entries("popup:Opened").empty());  // the opening animation runs
  world.Settle(0.5);
  EXPECT_EQ(world.Entries("popup:Opened"), (Names{"Async"}));
  EXPECT_FALSE(world.log.Contains(kTimedOut));
}

TEST_F(AsyncPopupViewTest, PlainParamsAreWrappedWithALoadingOverlayAndNoTimeOut) {
  world.popups->Register("Async");
  world.Step(2);
  ASSERT_NE(view().ParamsInUse(), nullptr);
  EXPECT_EQ(view().ParamsInUse()->WaitTimeInSeconds, -1);
  EXPECT_TRUE(view().ParamsInUse()->ShowLoadingOverlay);
  EXPECT_EQ(view().ParamsInUse()->LoadingOverlayContentType, "LoadingOverlay");
  // The condition check ran once and recorded a null pointer, although ParamsInUse() holds the
  // wrapped params by now.
  EXPECT_EQ(view().conditionChecks, 1);
  EXPECT_EQ(view().checkedWith, nullptr);
  EXPECT_EQ(world.ActiveOverlay(), "LoadingOverlay");
}

TEST_F(AsyncPopupViewTest, RefusedConditionsCloseItUnseen) {
  view().conditions = false;
  world.popups->Register(std::make_shared<AsyncPopupParams>("Async", 5));
  Watch(1.0);
  EXPECT_FALSE(everShown);
  EXPECT_EQ(world.ActiveOverlay(), "");
  // No overlay even began to open, so the refusal takes effect before the loading overlay is asked
  // for.
  EXPECT_TRUE(world.Entries("overlay:Opening").empty());
  EXPECT_EQ(world.Entries("popup:Closed"), (Names{"Async"}));
  EXPECT_EQ(world.journal.back(), "popup:AllPopupsClosed");
}

TEST_F(AsyncPopupViewTest, CloseButtonIsIgnoredUntilItHasOpened) {
  world.popups->Register(std::make_shared<AsyncPopupParams>("Async", -1));
  world.Step(2);
  ASSERT_TRUE(world.asyncCloseButton->gameObject().ActiveSelf());  // not hidden while waiting
  // This click arrives while the content is still loading. The Opened entry below shows that it
  // had no effect, neither at once nor later; the same popup then closes through the button
  // itself.
  world.popups->CloseButtonClicked();
  view().ready = true;
  world.Settle(1.0);
  ASSERT_EQ(world.Entries("popup:Opened"), (Names{"Async"}));
  world.asyncCloseButton->Press();
  world.Settle(1.0);
  EXPECT_EQ(world.ActivePopup(), "");
  EXPECT_EQ(world.Entries("popup:Closed"), (Names{"Async"}));
}

TEST_F(AsyncPopupViewTest, ClosingWhileWaitingStopsTheContentAndDropsTheLoadingOverlay) {
  world.popups->Register(std::make_shared<AsyncPopupParams>("Async", -1));
  world.Step(2);
  // Close() on the manager works during the wait, unlike the close button. Setting ready
  // afterwards must not bring the popup back.
  world.popups->Close();
  view().ready = true;
  Watch(1.0);
  EXPECT_FALSE(everShown);
  EXPECT_EQ(world.ActiveOverlay(), "");
  EXPECT_EQ(world.Entries("popup:Closed"), (Names{"Async"}));
  EXPECT_TRUE(world.Errors().empty());
}

// Without its own loading overlay the popup leaves other overlays alone.
TEST_F(AsyncPopupViewTest, WithoutALoadingOverlayOtherOverlaysAreLeftAlone) {
  world.overlays->Open(std::make_shared<ZelkoNavigation::OverlayParams>("X", false, true, false));
  world.popups->Register(std::make_shared<AsyncPopupParams>("Async", 1, false));
  Watch(2.0);
  EXPECT_TRUE(world.log.Contains(kTimedOut));
  EXPECT_EQ(world.ActiveOverlay(), "X");

  world.journal.clear();
  view().ready = true;
  world.popups->Register(std::make_shared<AsyncPopupParams>("Async", -1, false));
  Watch(1.0);
  EXPECT_TRUE(everShown);
  EXPECT_EQ(world.ActiveOverlay(), "X");
  EXPECT_EQ(world.Entries("popup:Opened"), (Names{"Async"}));
}

}  // namespace
