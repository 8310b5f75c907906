/*
 * Checks how popup requests are accepted, ordered, held back and shown one after another. Register
 * puts a request on a wait list, and the manager serves it once no other popup is active, popups
 * are switched on, the panel's animations are done and the panel's blacklist allows it; a forced
 * request skips only the blacklist. Open goes around all this waiting. Closing a popup lets the
 * next entry in after a short delay, and AllPopupsClosed follows when none is left, so tests
 * settle the world between steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "navigation/PopupManager.h"
#include "navigation/PopupParams.h"
#include "tests/navigation/NavigationTestSupport.h"

namespace {

using NavTest::AnimatedPanel;
using NavTest::Journal;
using NavTest::NavWorld;
using NavTest::TestPopup;
using ZelkoNavigation::NavigationType;
using ZelkoNavigation::PopupParams;
using Names = std::vector<std::string>;

// Closes each popup once it is fully open (a close animation, the physics step, a frame and an
// opening animation lie between two shows) and lets the wait list serve the next entry.
void CloseEachInTurn(NavWorld& world, int popups) {
  // Settling comes first in each round because Close must meet a fully open popup. The count has
  // to match the number of popups expected to show; the last settle leaves time for
  // AllPopupsClosed.
  for (int i = 0; i < popups; ++i) {
    world.Settle(1.0);
    world.popups->Close();
  }
  world.Settle(1.0);
}

TEST(PopupManagerTest, QueueRequestsShowInOrderAndStackRequestsGoFirst) {
  NavWorld world;
  world.popups->Register("P1", NavigationType::Queue);
  world.popups->Register("P2", NavigationType::Queue);
  world.popups->Register("P3", NavigationType::Queue);
  world.Settle(0.5);
  EXPECT_EQ(world.ActivePopup(), "P1");
  // P1 is already showing, so the stack request cannot displace it, but it overtakes the waiting
  // P2 and P3: P1, P4, P2, P3.
  world.popups->Register("P4", NavigationType::Stack);
  CloseEachInTurn(world, 4);
  EXPECT_EQ(world.Entries("popup:Opened"), (Names{"P1", "P4", "P2", "P3"}));
  EXPECT_EQ(world.Entries("popup:Closed"), (Names{"P1", "P4", "P2", "P3"}));
  EXPECT_EQ(world.journal.back(), "popup:AllPopupsClosed");
  EXPECT_TRUE(world.popups->IsQueueStackEmpty());
}

TEST(PopupManagerTest, EventsOfOneShowInOrder) {
  NavWorld world;
  world.popups->Register("P1");
  world.Settle(0.5);
  world.popups->Close();
  world.Settle(0.5);
  // Comparing the whole journal also rules out repeated or extra events. Incoming carries no type,
  // as it announces the request and not a view.
  EXPECT_EQ(world.journal,
            (Journal{"popup:Incoming", "popup:Opening P1", "popup:ActiveViewChanged P1", "popup:Opened P1",
                     "popup:Closing P1", "popup:Closed P1", "popup:AllPopupsClosed"}));
  EXPECT_EQ(world.Popup("P1").transform().LocalScale(), Engine::Vector3(0.3f, 0.3f, 0.3f));
  EXPECT_FALSE(world.Popup("P1").gameObject().ActiveSelf());
}

TEST(PopupManagerTest, ShownParamsCarryTheCanvasOrderPlusFive) {
  NavWorld world;
  auto params = std::make_shared<PopupParams>("P1");
  world.popups->Register(params);
  world.Settle(0.5);
  // With the canvas at order 10 this is 15, and the same value must be written into the caller's
  // own params object.
  EXPECT_EQ(world.popups->CurrentOrder(), NavWorld::CanvasOrder + 5);
  EXPECT_EQ(params->SortingOrder(), NavWorld::CanvasOrder + 5);
}

TEST(PopupManagerTest, SwitchedOffNothingShowsAndRequestsAreStacked) {
  NavWorld world;
  world.popups->ShouldOpenPopup = false;
  // Forced on purpose: forcing does not get a popup past the ShouldOpenPopup switch.
  auto first = std::make_shared<PopupParams>("P1", NavigationType::Queue, true);
  auto second = std::make_shared<PopupParams>("P2", NavigationType::Queue);
  world.popups->Register(first);
  world.popups->Register(second);
  // While popups are off, a queue request is turned into a stack request, and the caller can see
  // the change in its params.
  EXPECT_EQ(first->NavigationType(), NavigationType::Stack);
  EXPECT_EQ(second->NavigationType(), NavigationType::Stack);
  world.Settle(2.0);
  EXPECT_EQ(world.ActivePopup(), "");
  EXPECT_TRUE(world.Entries("popup:Opening").empty());

  // Setting the flag is enough to have the waiting entries served, with no new Register. Both were
  // stacked, so the later one comes first: P2, then P1.
  world.popups->ShouldOpenPopup = true;
  CloseEachInTurn(world, 2);
  EXPECT_EQ(world.Entries("popup:Opened"), (Names{"P2", "P1"}));
}

// One combination of open panel, popup and flags. A popup that does not show is expected to be
// waiting still, so shows decides both checks.
struct BlacklistCase {
  const char* name;
  const char* panel;  // "" for none
  const char* popup;
  bool forceShow;
  bool shouldOpenPopup;
  bool shows;
};

TEST(PopupManagerTest, BlacklistsByPanel) {
  const std::vector<BlacklistCase> cases = {
      {"listed for A waits over A", "A", "P1", false, true, false},
      {"not listed for A shows over A", "A", "P2", false, true, true},
      {"listed for B only shows over A", "A", "P3", false, true, true},
      {"listed for A shows over B", "B", "P1", false, true, true},
      {"listed for B waits over B", "B", "P3", false, true, false},
      {"forced shows over its blacklisting panel", "A", "P1", true, true, true},
      {"forced still waits while switched off", "A", "P1", true, false, false},
      {"no panel, no blacklist", "", "P1", false, true, true},
  };
  for (const BlacklistCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavWorld world;
    // Each list belongs to one panel type: P1 is held back only over A, and P3 only over B.
    world.popups->BlackLists.Add("A", {.List = {"P1"}});
    world.popups->BlackLists.Add("B", {.List = {"P3"}});
    world.popups->ShouldOpenPopup = c.shouldOpenPopup;
    // Tests the first character, so the empty name leaves the world without a panel.
    if (*c.panel) world.panels->Open(c.panel);
    world.popups->Register(std::make_shared<PopupParams>(c.popup, NavigationType::Queue, c.forceShow));
    world.Settle(1.0);
    EXPECT_EQ(world.ActivePopup(), c.shows ? c.popup : "");
    // A request must end up either shown or waiting: a refused one may not be lost, and a shown
    // one may not stay on the list.
    EXPECT_EQ(world.popups->ExistsInQueue(c.popup), !c.shows);
  }
}

TEST(PopupManagerTest, BlacklistedPopupWaitsForAPanelThatAllowsIt) {
  NavWorld world;
  world.popups->BlackLists.Add("A", {.List = {"P1"}});
  world.popups->BlackLists.Add("B", {.List = {"P1"}});
  world.panels->Open("A");
  auto params = std::make_shared<PopupParams>("P1", NavigationType::Queue);
  world.popups->Register(params);
  // Being held back by a blacklist turns the request into a stack request, just as switching
  // popups off does.
  EXPECT_EQ(params->NavigationType(), NavigationType::Stack);
  world.Settle(1.0);
  EXPECT_EQ(world.ActivePopup(), "");

  // Opening another panel makes the manager try again. B lists P1 as well, so it has to go on
  // waiting after this failed attempt and succeed only at C.
  world.panels->ChangePanel("B");
  world.Settle(1.0);
  EXPECT_EQ(world.ActivePanel(), "B");
  EXPECT_EQ(world.ActivePopup(), "");

  world.panels->ChangePanel("C");
  world.Settle(1.0);
  EXPECT_EQ(world.ActivePopup(), "P1");
  EXPECT_EQ(world.panels->Opening.SubscriberCount(), 1u);  // only the test's own recorder is left
}

TEST(PopupManagerTest, ForcedFrontWaitsForABlacklistedActivePopupToClose) {
  NavWorld world;
  world.popups->Register("P1");
  world.Settle(0.5);
  world.popups->BlackLists.Add("A", {.List = {"P1"}});
  world.panels->Open("A");  // P1 stays over a panel that blacklists it
  // P2 is forced and not blacklisted, yet it must not push out P1 or open on top of it; it shows
  // only after P1 closes.
  world.popups->Register(std::make_shared<PopupParams>("P2", NavigationType::Queue, true));
  world.Settle(1.0);
  EXPECT_EQ(world.ActivePopup(), "P1");
  world.popups->Close();
  world.Settle(1.0);
  EXPECT_EQ(world.ActivePopup(), "P2");
}

// The list applies to the type both while it is shown and while it waits; types that are not
// listed may be registered repeatedly.
TEST(PopupManagerTest, NoDuplicateTypesAreRefusedWhileShownOrWaiting) {
  NavWorld world;
  world.popups->NoDuplicateList.List = {"P1"};
  const std::string refused = "[PopupManager] : Same content with type P1 exists in queue. Discarding...";
  world.popups->Register("P1");
  world.Settle(0.5);
  world.popups->Register("P1");  // shown
  world.popups->Register("P2");
  world.popups->Register("P2");  // not listed: may wait twice
  EXPECT_EQ(world.Errors(), (Names{refused}));
  // Of the four requests so far, P1 once and P2 twice were accepted; the refused P1 must not raise
  // Incoming.
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "popup:Incoming"), 3);

  world.popups->Close();
  world.Settle(0.5);
  ASSERT_EQ(world.ActivePopup(), "P2");
  world.popups->ShouldOpenPopup = false;
  world.popups->Register("P1");
  world.popups->Register("P1");  // waiting
  EXPECT_EQ(world.Errors(), (Names{refused, refused}));
  // One P2 still waits behind the P2 being shown, and the first of the two new P1 requests joins
  // it, which makes two.
  EXPECT_EQ(world.popups->WaitList().Count(), 2);
}

TEST(PopupManagerTest, RestoreShowsAPopupAgainAheadOfTheWaitList) {
  NavWorld world;
  // Restoring needs an earlier show of that type. Without one the call returns false, logs an
  // error and raises no event.
  EXPECT_FALSE(world.popups->Restore("P1"));
  EXPECT_EQ(
      world.Errors(),
      (Names{"[PopupManager] : ATTEMPTED TO RESTORE A POPUP NEVER OPENED BEFORE! THIS IS NOT ALLOWED!"}));
  EXPECT_TRUE(world.journal.empty());

  auto shown = std::make_shared<PopupParams>("P1");
  world.popups->Register(shown);
  CloseEachInTurn(world, 1);
  world.popups->Register("P4");
  world.Settle(0.5);
  world.popups->Register("P2", NavigationType::Queue);
  // P4 is showing and P2 is queued at this point. The restored P1 goes ahead of P2, so the three
  // closes below serve P4, P1 and P2.
  EXPECT_TRUE(world.popups->Restore("P1", std::any(42)));

  CloseEachInTurn(world, 3);
  EXPECT_EQ(world.Entries("popup:Opened"), (Names{"P1", "P4", "P1", "P2"}));
  TestPopup& p1 = world.Popup("P1");
  // A single entry proves that the first, ordinary show of P1 did not go through Restore.
  ASSERT_EQ(p1.restoredWith.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(p1.restoredWith[0]), 42);
  EXPECT_EQ(p1.Params(), shown);  // a restore keeps the params of the last show
}

TEST(PopupManagerTest, AllPopupsClosedComesAPhysicsStepAndAFrameAfterTheLastClose) {
  NavWorld world;
  world.popups->Register("P1");
  world.Settle(0.5);
  world.popups->CloseNow();
  // CloseNow skips the closing animation, so Closed is reported before it returns and the delay
  // below is counted from here.
  EXPECT_EQ(world.journal.back(), "popup:Closed P1");
  world.Step(1, 0.015);
  world.Step(1, 0.01);
  // 0.025 s have passed, more than the 0.02 s physics step, but the extra frame after it is still
  // due.
  EXPECT_NE(world.journal.back(), "popup:AllPopupsClosed");
  world.Step(2);
  EXPECT_EQ(world.journal.back(), "popup:AllPopupsClosed");
}

TEST(PopupManagerTest, PopupsWaitForTheActivePanelsAnimations) {
  NavWorld world;
  world.panels->Open("Animated");
  world.popups->Register("P1");
  world.Settle(1.0);
  EXPECT_EQ(world.ActivePopup(), "");
  // Raising the panel's finished event is what releases P1; a full second of waiting before it was
  // not enough.
  world.Panel<AnimatedPanel>("Animated").Finish();
  world.Settle(0.5);
  EXPECT_EQ(world.ActivePopup(), "P1");
  // The manager must drop its subscription once the animations are done, or it would go on
  // reacting to later ones.
  EXPECT_EQ(world.Panel<AnimatedPanel>("Animated").allFinished.SubscriberCount(), 0u);
}

TEST(PopupManagerTest, CloseButtonWorksOnlyWhileFullyOpen) {
  NavWorld world;
  Engine::Button& button = *world.popupCloseButton;
  world.popups->Register("Closable");
  // Two frames are enough for the popup to become active but not to finish opening, so the close
  // button is still hidden.
  world.Step(2);
  ASSERT_EQ(world.ActivePopup(), "Closable");
  EXPECT_FALSE(button.gameObject().ActiveSelf());
  button.Press();
  // Calling the handler directly must have no effect either, so the protection does not rest on
  // the button being hidden.
  world.popups->CloseButtonClicked();
  world.Settle(0.5);
  EXPECT_EQ(world.ActivePopup(), "Closable");
  EXPECT_TRUE(button.gameObject().ActiveSelf());
  button.Press();
  world.Settle(0.5);
  EXPECT_EQ(world.ActivePopup(), "");
  EXPECT_EQ(button.onClick.SubscriberCount(), 0u);
}

// Closing during the opening animation must not let that animation report "opened" later.
TEST(PopupManagerTest, ClosingDuringTheOpeningAnimationNeverReportsOpened) {
  // Close plays a closing animation and CloseNow does not, but both have to stop the opening
  // animation that is still running after three frames.
  for (bool now : {false, true}) {
    SCOPED_TRACE(now ? "CloseNow" : "Close");
    NavWorld world;
    int viewOpened = 0;
    Engine::Connection counting = world.Popup("P1").Opened.Subscribe([&] { ++viewOpened; });
    world.popups->Register("P1");
    world.Step(3);
    ASSERT_EQ(world.ActivePopup(), "P1");
    now ? world.popups->CloseNow("P1") : world.popups->Close("P1");
    world.Settle(1.0);
    // Counts the view's own event as well as the manager's journal entry below, since either could
    // be raised by a leftover animation.
    EXPECT_EQ(viewOpened, 0);
    if (!now) {  // the closing animation had the last word on the scale
      EXPECT_EQ(world.Popup("P1").transform().LocalScale(), Engine::Vector3(0.3f, 0.3f, 0.3f));
    }
    EXPECT_TRUE(world.Entries("popup:Opened").empty());
    EXPECT_EQ(world.Entries("popup:Closed"), (Names{"P1"}));
    EXPECT_FALSE(world.Popup("P1").gameObject().ActiveSelf());
  }
}

TEST(PopupManagerTest, OpenBypassesTheWaitListAndTheActivePopup) {
  NavWorld world;
  world.popups->Register("P1");
  world.Settle(0.5);
  world.popups->ShouldOpenPopup = false;
  // Open shows P2 although popups are switched off and P1 is active. P1 is not closed, so its
  // object stays visible while P2 becomes the active one.
  EXPECT_EQ(world.popups->Open("P2"), &world.Popup("P2"));
  world.Settle(0.5);
  EXPECT_EQ(world.ActivePopup(), "P2");
  EXPECT_TRUE(world.Popup("P1").gameObject().ActiveSelf());
  EXPECT_EQ(world.Entries("popup:Opened"), (Names{"P1", "P2"}));
}

TEST(PopupManagerTest, ClosingMessages) {
  NavWorld world;
  world.popups->CloseButtonClicked();
  EXPECT_EQ(world.Errors(), (Names{"[PopupManager] : ActivePopupView is NULL!"}));
  world.popups->Register("P1");
  world.Settle(0.5);
  // Clears what opening P1 logged, so that the exact list below holds only the closing messages.
  world.log.Clear();
  // Naming a type that is not active gives a warning and leaves P1 open for the next call.
  world.popups->Close("P2");
  world.popups->CloseNow("P1");
  EXPECT_EQ(world.Warnings(),
            (Names{"[PopupManager] : Popup is NOT active: P2", "[DEBUG] [PopupManager] : Closing Now!",
                   "[PopupManager] [Close]: Closing active view Now!"}));
  EXPECT_EQ(world.ActivePopup(), "");
}

TEST(PopupManagerTest, EmptyQueueDropsTheWaitingEntries) {
  NavWorld world;
  world.popups->Register("P1");
  world.Settle(0.5);
  world.popups->Register("P2");
  world.popups->Register("P3");
  EXPECT_TRUE(world.popups->ExistsInQueue("P3"));
  // Removes only waiting entries: P1 stays open, and closing it still leads to AllPopupsClosed.
  world.popups->EmptyQueue();
  EXPECT_TRUE(world.popups->IsQueueStackEmpty());
  CloseEachInTurn(world, 1);
  EXPECT_EQ(world.Entries("popup:Opened"), (Names{"P1"}));
  EXPECT_EQ(world.journal.back(), "popup:AllPopupsClosed");
}

}  // namespace
