/*
 * Checks the behaviour the content managers share, mostly through the panel manager: looking up
 * view definitions by type or class, opening and closing the active view, running an action after
 * a close, and the subscriptions through which views report back. Each test uses a fresh world.
 * Failed lookups are judged by the exact list of logged messages, so an extra or missing one also
 * fails; effects on views are judged by the journal and the active type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/ContentManagerBase.h"
#include "navigation/PanelParams.h"
#include "tests/navigation/NavigationTestSupport.h"

namespace {

using NavTest::AnimatedPanel;
using NavTest::Journal;
using NavTest::NavWorld;
using NavTest::TestAsyncPopup;
using NavTest::TestOverlay;
using NavTest::TestPanel;
using ZelkoNavigation::ContentDefinitionDictionary;
using ZelkoNavigation::PanelParams;

TEST(ContentManagerBaseTest, DefinitionsFallBackToAnEmptySetWithoutDefault) {
  NavWorld world;
  world.panels->Variations.Remove("Default");
  EXPECT_EQ(world.panels->Definitions().Count(), 0);
  // Each lookup reports the missing variation anew: Definitions() above causes the first error and
  // Open() the second, followed by the third because the empty set has no A.
  EXPECT_EQ(world.panels->Open("A"), nullptr);
  EXPECT_EQ(world.Errors(),
            (std::vector<std::string>{
                "[ContentManagerBase] : Variation Default definitions does not exist. Fallback to Default.",
                "[ContentManagerBase] : Variation Default definitions does not exist. Fallback to Default.",
                "[ContentManagerBase] : Content Definition could NOT be found!"}));
}

TEST(ContentManagerBaseTest, AddDefinitionCreatesVariationsAndKeepsExistingTypes) {
  NavWorld world;
  TestPanel& b = world.Panel("B");
  world.panels->AddDefinition("Extra", &b, "Dark");
  EXPECT_EQ(world.Warnings(),
            (std::vector<std::string>{"[ContentManagerBase] : Variation Dark does not exist. Adding new."}));
  ASSERT_TRUE(world.panels->Variations.ContainsKey("Dark"));
  EXPECT_EQ(world.panels->Variations["Dark"]["Extra"].Get(), &b);

  // Without a variation name the default set is used. A is already defined there, so the call logs
  // an error and the old view stays.
  world.panels->AddDefinition("A", &b);
  EXPECT_EQ(world.Errors(),
            (std::vector<std::string>{"[ContentManagerBase] : A alreadys EXISTS in definitions!"}));
  EXPECT_EQ(world.panels->Definitions()["A"].Get(), &world.Panel("A"));
}

TEST(ContentManagerBaseTest, GetDefinitionFindsTheViewOfAClass) {
  NavWorld world;
  EXPECT_EQ(world.panels->GetDefinition<AnimatedPanel>(), &world.Panel<AnimatedPanel>("Animated"));
  // Several views of one class: the first definition wins.
  EXPECT_EQ(world.panels->GetDefinition<TestPanel>(), &world.Panel("A"));
  // NotAPanel is an overlay view defined in the panel manager; the search goes by class alone and
  // finds it.
  EXPECT_EQ(world.panels->GetDefinition<TestOverlay>(), world.panels->Definitions()["NotAPanel"].Get());
  EXPECT_TRUE(world.Errors().empty());
  EXPECT_EQ(world.panels->GetDefinition<TestAsyncPopup>(), nullptr);
  EXPECT_EQ(world.Errors(),
            (std::vector<std::string>{"[ContentManagerBase] : GetDefinition: no view of class "
                                      "NavTest::TestAsyncPopup is defined"}));
}

TEST(ContentManagerBaseTest, InitializeRefusesMissingParams) {
  NavWorld world;
  EXPECT_EQ(world.panels->Initialize(nullptr), nullptr);
  EXPECT_EQ(world.Errors(),
            (std::vector<std::string>{"[ContentManagerBase] : Content Params could NOT be found!"}));
  EXPECT_TRUE(world.journal.empty());
}

TEST(ContentManagerBaseTest, CompareActiveContentType) {
  NavWorld world;
  EXPECT_FALSE(world.panels->CompareActiveContentType("A"));
  // An empty type does not count as a match for having nothing active.
  EXPECT_FALSE(world.panels->CompareActiveContentType(""));
  world.panels->Open("A");
  EXPECT_TRUE(world.panels->CompareActiveContentType("A"));
  EXPECT_FALSE(world.panels->CompareActiveContentType("a"));
}

TEST(ContentManagerBaseTest, CloseAndDoWithNothingActiveRunsAtOnce) {
  NavWorld world;
  int runs = 0;
  world.panels->CloseAndDo([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  world.Settle(0.2);
  EXPECT_EQ(runs, 1);
}

TEST(ContentManagerBaseTest, CloseAndDoRunsOnePhysicsStepAfterASynchronousClose) {
  NavWorld world;
  world.panels->Open("A");
  Journal order;
  world.panels->CloseAndDo(
      [&] { order.push_back(world.ActivePanel().empty() ? "action, closed" : "action, open"); });
  // The panel closes inside the call, but the action waits for simulated time: 0.015 s is too
  // short, and 0.01 s more, 0.025 s in all, is enough.
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(world.ActivePanel(), "");
  world.Step(1, 0.015);
  EXPECT_TRUE(order.empty());
  world.Step(1, 0.01);
  EXPECT_EQ(order, (Journal{"action, closed"}));
  world.Settle(0.2);
  EXPECT_EQ(order.size(), 1u);
}

TEST(ContentManagerBaseTest, CloseAndDoTwiceBeforeTheCloseRunsOnlyTheSecondAction) {
  NavWorld world;
  world.popups->Register("P1");
  world.Settle(0.5);
  ASSERT_EQ(world.ActivePopup(), "P1");
  Journal actions;
  // Both calls arrive before the popup has closed. The second action replaces the first instead of
  // queueing behind it, and the popup still closes just once.
  world.popups->CloseAndDo([&] { actions.push_back("first"); });
  world.popups->CloseAndDo([&] { actions.push_back("second"); });
  world.Step();
  EXPECT_EQ(world.ActivePopup(), "P1");  // the closing animation runs
  world.Settle(0.5);
  EXPECT_EQ(actions, (Journal{"second"}));
  EXPECT_EQ(world.Entries("popup:Closed"), (std::vector<std::string>{"P1"}));
}

// A view that never reports "opened" keeps one manager subscription however often it opens.
TEST(ContentManagerBaseTest, EachViewHoldsOneSubscriptionOfEachKind) {
  NavWorld world;
  TestPanel& a = world.Panel("A");
  for (int i = 0; i < 3; ++i) {
    world.panels->Open("A");
    world.panels->Close();
  }
  // The fourth opening leaves the view active with one subscriber per event. A subscription added
  // on every opening would show here as a higher count and below as more than four Closed entries.
  world.panels->Open("A");
  EXPECT_EQ(a.Opened.SubscriberCount(), 1u);
  EXPECT_EQ(a.Closed.SubscriberCount(), 1u);
  world.panels->Close();
  EXPECT_EQ(world.Entries("panel:Closed"), (std::vector<std::string>(4, "A")));
}

// Reports from a view other than the active one (replaced, or reporting late) are ignored.
TEST(ContentManagerBaseTest, ReportsFromViewsThatAreNotActiveAreIgnored) {
  NavWorld world;
  TestPanel& a = world.Panel("A");
  world.panels->Open("A");
  world.panels->Close();
  world.panels->Open("B");
  // Clears the entries of the openings and the close, so whatever appears from here on comes from
  // A's late reports.
  world.journal.clear();
  a.OnOpened();  // A never reported opened while it was active: its subscription is still there
  a.OnClosed();
  EXPECT_TRUE(world.journal.empty());
  EXPECT_EQ(world.ActivePanel(), "B");
  EXPECT_TRUE(world.Errors().empty());
}

}  // namespace
