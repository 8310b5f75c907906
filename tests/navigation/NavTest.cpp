/*
 * Checks the static facade Nav: its accessors find the managers of the current scene, and its
 * escape handling closes a popup that has a close button, changes the panel to the main menu, or
 * asks to quit on a double press. The table-driven tests build a new world per case, since open
 * content and the quit request belong to it. The time of the last press outlives a world, so the
 * cases rely on each world's clock starting an hour later.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Objects.h"
#include "navigation/Nav.h"
#include "tests/navigation/NavigationTestSupport.h"

namespace {

using NavTest::Journal;
using NavTest::NavWorld;
using ZelkoNavigation::Nav;
using Names = std::vector<std::string>;
using std::chrono::milliseconds;

TEST(NavTest, AccessorsFindTheScenesManagers) {
  NavWorld world;
  EXPECT_EQ(Nav::Panel(), world.panels);
  EXPECT_EQ(Nav::Popup(), world.popups);
  EXPECT_EQ(Nav::Overlay(), world.overlays);
  Engine::Destroy(world.panels->gameObject());
  world.Step();
  EXPECT_EQ(Nav::Panel(), nullptr);
}

// One starting state and its outcome. popupClosed serves twice: as the types that start closing
// within the call and as those closed half a second later.
struct EscapeCase {
  const char* name;
  const char* panel;  // "" for none
  const char* popup;  // "" for none
  Names popupClosed;
  std::string panelAfter;
};

TEST(NavTest, HandleEscapeButtonOffTheMainMenu) {
  const std::vector<EscapeCase> cases = {
      {"nothing open", "", "", {}, ""},
      {"a popup with a close button closes, no panel", "", "Closable", {"Closable"}, ""},
      {"a popup with a close button closes and the panel changes",
       "A",
       "Closable",
       {"Closable"},
       "MainMenuPanel"},
      {"a popup without a close button stays; the panel changes", "A", "P1", {}, "MainMenuPanel"},
      {"a panel alone changes to the main menu", "B", "", {}, "MainMenuPanel"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavWorld world;
    // Tests the first character, so an empty string opens nothing.
    if (*c.panel) world.panels->Open(c.panel);
    if (*c.popup) world.popups->Register(c.popup);
    world.Settle(0.5);
    world.journal.clear();
    Nav::HandleEscapeButton();
    // Both happen inside the one call: the popup starts closing, the panel closes.
    EXPECT_EQ(world.Entries("popup:Closing"), c.popupClosed);
    EXPECT_EQ(world.Entries("panel:Closed"), *c.panel ? Names{c.panel} : Names{});
    world.Settle(0.5);
    EXPECT_EQ(world.Entries("popup:Closed"), c.popupClosed);
    EXPECT_EQ(world.ActivePanel(), c.panelAfter);
    EXPECT_FALSE(world.platform.QuitRequested());
  }
}

struct QuitCase {
  const char* name;
  std::vector<milliseconds> pressesAfter;  // wait before each press
  bool quits;
};

TEST(NavTest, HandleEscapeButtonOnTheMainMenuQuitsOnADoublePress) {
  const std::vector<QuitCase> cases = {
      {"one press records the time", {milliseconds(0)}, false},
      {"a second press within a second quits", {milliseconds(0), milliseconds(999)}, true},
      {"a second press after a second only records", {milliseconds(0), milliseconds(1001)}, false},
      {"the later press is the new mark", {milliseconds(0), milliseconds(1500), milliseconds(500)}, true},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavWorld world;
    world.panels->Open("MainMenuPanel");
    // No frame is stepped between presses, so the gap on the clock is exactly the wait. In the
    // last case the second press comes 1500 ms after the first and only becomes the new mark; the
    // third comes 500 ms after that and quits.
    for (milliseconds wait : c.pressesAfter) {
      world.AdvanceUtc(wait);
      Nav::HandleEscapeButton();
    }
    EXPECT_EQ(world.platform.QuitRequested(), c.quits);
    EXPECT_EQ(world.ActivePanel(), "MainMenuPanel");
    EXPECT_EQ(world.journal.size(), 2u);  // only the first open: no panel change
  }
}

// The platform is part of the case because the same double press, 500 ms apart, quits on Desktop
// but not on Web.
struct NoMainMenuCase {
  const char* name;
  std::vector<milliseconds> pressesAfter;
  Engine::RuntimePlatform platform;
  bool quits;
};

TEST(NavTest, WithoutAMainMenuTheOpenPanelTakesItsPlace) {
  const std::vector<NoMainMenuCase> cases = {
      {"one press keeps the panel", {milliseconds(0)}, Engine::RuntimePlatform::Desktop, false},
      {"a double press quits", {milliseconds(0), milliseconds(500)}, Engine::RuntimePlatform::Desktop, true},
      {"a slow second press only records",
       {milliseconds(0), milliseconds(1001)},
       Engine::RuntimePlatform::Desktop,
       false},
      {"a page does not quit", {milliseconds(0), milliseconds(500)}, Engine::RuntimePlatform::Web, false},
  };
  // The platform setting is shared by the whole process, so it is saved here and put back after
  // the loop. The loop checks with EXPECT, which carries on after a failure; an ASSERT would
  // return before the restore.
  const Engine::RuntimePlatform before = Engine::Application::Platform();
  for (const NoMainMenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavWorld world;
    world.panels->Variations["Default"].Remove("MainMenuPanel");
    Engine::Application::SetPlatform(c.platform);
    world.panels->Open("A");
    world.Settle(0.5);
    world.journal.clear();
    for (milliseconds wait : c.pressesAfter) {
      world.AdvanceUtc(wait);
      Nav::HandleEscapeButton();
    }
    world.Settle(0.5);
    EXPECT_EQ(world.platform.QuitRequested(), c.quits);
    EXPECT_EQ(world.ActivePanel(), "A");
    // The open panel is neither closed nor opened again: the journal was cleared after its first
    // opening.
    EXPECT_TRUE(world.journal.empty());
    EXPECT_TRUE(world.Errors().empty());
  }
  Engine::Application::SetPlatform(before);
}

}  // namespace
