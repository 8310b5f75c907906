/*
 * Checks the panel manager's rules for opening, changing and closing panels, where at most one
 * panel is shown at a time. A table of call sequences compares the full event journal, the active
 * panel, the logged errors and the visible objects; separate tests cover timing, log text,
 * callbacks, lookup and parameter copying. The central rule is that ChangePanel closes the shown
 * panel inside the call but opens the next one a physics step later, so other calls can slip in
 * between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "navigation/PanelManager.h"
#include "navigation/PanelParams.h"
#include "tests/navigation/NavigationTestSupport.h"
#include "utils/ArgumentException.h"

namespace {

using NavTest::Journal;
using NavTest::NavWorld;
using NavTest::TestPanel;
using ZelkoNavigation::PanelParams;

// Expects the type of the panel that is already open, not of the one being refused: opening B over
// A names A.
std::string AlreadyOpened(const std::string& type) {
  return "[PanelManager] : " + type + " is ALREADY opened. Close it or use ChangePanel";
}
const std::string kNoDefinition = "[ContentManagerBase] : Content Definition could NOT be found!";

// Reads visibility from the objects themselves instead of asking the manager, so a panel left
// switched on after a change shows up even when ActiveView is right. Definitions without a view
// are skipped.
std::vector<std::string> VisiblePanels(NavWorld& world) {
  std::vector<std::string> visible;
  for (const auto& [type, view] : world.panels->Definitions()) {
    if (view && view->gameObject().ActiveSelf()) visible.push_back(type);
  }
  return visible;
}

// One row of the table: act makes the calls, and the other fields hold the complete expected
// result after settling. An empty active means that no panel may be visible.
struct PanelCase {
  const char* name;
  std::function<void(NavWorld&)> act;
  Journal journal;
  std::string active;
  std::vector<std::string> errors;
};

// "|" marks the moment the last call returned; what follows it happened in later frames.
TEST(PanelManagerTest, CallSequences) {
  const std::vector<PanelCase> cases = {
      {"open while open is refused",
       [](NavWorld& w) {
         w.panels->Open("A");
         EXPECT_EQ(w.panels->Open("B"), nullptr);
       },
       {"panel:Opening A", "panel:ActiveViewChanged A"},
       "A",
       {AlreadyOpened("A")}},
      {"ChangePanel to the shown type does nothing",
       [](NavWorld& w) {
         w.panels->Open("A");
         w.panels->ChangePanel("A");
       },
       {"panel:Opening A", "panel:ActiveViewChanged A"},
       "A",
       {}},
      {"ChangePanel with nothing open opens inside the call",
       [](NavWorld& w) {
         w.panels->ChangePanel("A");
         w.Mark("|");
       },
       {"panel:Opening A", "panel:ActiveViewChanged A", "|"},
       "A",
       {}},
      {"ChangePanel closes at once and opens a physics step later",
       [](NavWorld& w) {
         w.panels->Open("A");
         // A is closed before this returns, but B is only scheduled, which is why B's events come
         // after the mark.
         w.panels->ChangePanel("B");
         w.Mark("|");
       },
       {"panel:Opening A", "panel:ActiveViewChanged A", "panel:Closing A", "panel:Closed A", "|",
        "panel:Opening B", "panel:ActiveViewChanged B"},
       "B",
       {}},
      {"ChangePanel B then C within one physics step: C at once, B's open refused later",
       [](NavWorld& w) {
         w.panels->Open("A");
         w.panels->ChangePanel("B");
         // A is already closed and B has not opened yet, so nothing is active and C opens inside
         // the call. When B's delayed open runs, it finds C open and is refused with the error
         // that names C.
         w.panels->ChangePanel("C");
         w.Mark("|");
       },
       {"panel:Opening A", "panel:ActiveViewChanged A", "panel:Closing A", "panel:Closed A",
        "panel:Opening C", "panel:ActiveViewChanged C", "|"},
       "C",
       {AlreadyOpened("C")}},
      {"Close with nothing open is silent", [](NavWorld& w) { w.panels->Close(); }, {}, "", {}},
      {"an undefined type opens nothing",
       [](NavWorld& w) { EXPECT_EQ(w.panels->Open("Nope"), nullptr); },
       {},
       "",
       {kNoDefinition}},
      {"an undefined type leaves the open panel in place",
       [](NavWorld& w) {
         w.panels->Open("A");
         // Goes through Initialize because Open would be refused by the already-open check while A
         // is shown. The failed lookup must return null before A is touched.
         EXPECT_EQ(w.panels->Initialize(std::make_shared<PanelParams>("Nope")), nullptr);
       },
       {"panel:Opening A", "panel:ActiveViewChanged A"},
       "A",
       {kNoDefinition}},
      {"a panel that reports opened itself",
       [](NavWorld& w) { w.panels->Open("Reporting"); },
       {"panel:Opening Reporting", "panel:ActiveViewChanged Reporting", "panel:Opened Reporting"},
       "Reporting",
       {}},
      {"a panel whose own Close reports closed is reported once",
       [](NavWorld& w) {
         w.panels->Open("SelfClosing");
         // This panel raises closed from its own Close and the manager then reports it again, yet
         // the journal must hold a single Closed entry, placed after Closing.
         w.panels->Close();
       },
       {"panel:Opening SelfClosing", "panel:ActiveViewChanged SelfClosing", "panel:Closing SelfClosing",
        "panel:Closed SelfClosing"},
       "",
       {}},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavWorld world;
    c.act(world);
    // Runs 31 frames, enough for a delayed open to happen or to be refused, so late events and
    // errors are caught too.
    world.Settle(0.5);
    EXPECT_EQ(world.journal, c.journal);
    EXPECT_EQ(world.ActivePanel(), c.active);
    EXPECT_EQ(world.Errors(), c.errors);
    EXPECT_EQ(VisiblePanels(world), c.active.empty() ? std::vector<std::string>{} : std::vector{c.active});
    // Applies to the row that closes with nothing open: beyond raising no errors, it must not
    // write a log line of any kind.
    if (c.journal.empty() && c.errors.empty()) {
      EXPECT_TRUE(world.log.Lines().empty());
    }
  }
}

TEST(PanelManagerTest, ChangePanelLogsEachStep) {
  NavWorld world;
  world.panels->Open("A");
  world.panels->ChangePanel("B");
  world.Settle(0.2);
  // The manager writes these debug lines at warning level, so they are read through Warnings.
  // Their order also shows that A is fully closed before the opening of B is logged.
  EXPECT_EQ(world.Warnings(),
            (std::vector<std::string>{
                "[DEBUG] [PanelManager] : Opening Panel: A", "[DEBUG] [PanelManager] : Changing Panel To: B",
                "[DEBUG] [PanelManager] : Closing Panel: A", "[DEBUG] [PanelManager] : Panel Closed: A",
                "[DEBUG] [PanelManager] : Opening Panel: B"}));
  EXPECT_EQ(world.panels->PreviousPanelView.Get(), &world.Panel("A"));
}

TEST(PanelManagerTest, ChangePanelOpensOnePhysicsStepAfterTheClose) {
  NavWorld world;
  world.panels->Open("A");
  world.panels->ChangePanel("B");
  // Between the close and the delayed open there is no active panel at all, so callers must expect
  // an empty ActiveView right after ChangePanel.
  EXPECT_EQ(world.ActivePanel(), "");
  // 0.015 s is less than the 0.02 s physics step, so B may not open yet.
  world.Step(1, 0.015);
  EXPECT_EQ(world.ActivePanel(), "");
  world.Step(1, 0.01);  // 0.025 s of real time: the 0.02 s step has passed
  EXPECT_EQ(world.ActivePanel(), "B");
}

TEST(PanelManagerTest, ChangePanelToTheShownTypeDropsTheNewParams) {
  NavWorld world;
  auto first = std::make_shared<PanelParams>("A");
  world.panels->Open(first);
  world.panels->ChangePanel(std::make_shared<PanelParams>("A"));
  world.Settle(0.2);
  // Compares pointers: both params name type A, so only object identity can tell whether the first
  // set was kept.
  EXPECT_EQ(world.panels->ActiveParams, first);
  EXPECT_EQ(world.Panel("A").StoredParameters(), first);
}

// Both panels are opened twice with the same params object, so the callbacks must stay attached
// after the first close. No frame is stepped, which means they have to run inside Open and Close.
TEST(PanelManagerTest, CallbacksRunOncePerOpenWithTheReportedOutcome) {
  for (const char* type : {"Reporting", "SelfClosing"}) {
    SCOPED_TRACE(type);
    NavWorld world;
    Journal calls;
    auto params = std::make_shared<PanelParams>(type);
    params->SetOpenCallback([&] { calls.push_back("open"); });
    params->SetCloseCallback([&](bool success) { calls.push_back(success ? "closed ok" : "closed failed"); });
    world.panels->Open(params);
    // Set once, before the first close. The second close also reports success, so the flag
    // outlives a reopen.
    world.Panel(type).SetSuccess(true);
    world.panels->Close();
    world.panels->Open(params);
    world.panels->Close();
    // SelfClosing never reports opened, so its open callback must not run; its doubled closed
    // report must still give one close callback per open.
    const Journal expected = std::string(type) == "Reporting"
                                 ? Journal{"open", "closed ok", "open", "closed ok"}
                                 : Journal{"closed ok", "closed ok"};
    EXPECT_EQ(calls, expected);
  }
}

TEST(PanelManagerTest, GetPanelView) {
  NavWorld world;
  EXPECT_EQ(world.panels->GetPanelView("B"), &world.Panel("B"));
  // A type that is defined but whose view is not a panel gives null, whereas a type with no
  // definition at all throws.
  EXPECT_EQ(world.panels->GetPanelView("NotAPanel"), nullptr);
  try {
    world.panels->GetPanelView("Nope");
    // Without this line the test would pass even if nothing were thrown.
    ADD_FAILURE() << "no error raised";
  } catch (const ZelkoUtils::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Content type Nope is not defined as a panel!");
  }
}

TEST(PanelManagerTest, GetParametersIsAShallowCopy) {
  NavWorld world;
  auto params = std::make_shared<PanelParams>("A");
  bool called = false;
  params->SetCloseCallback([&](bool) { called = true; });
  world.panels->Open(params);
  std::shared_ptr<PanelParams> copy = world.Panel("A").GetParameters();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, params);
  EXPECT_EQ(copy->ContentType(), "A");
  // The copy is a separate object but carries the same callback, so calling it through the copy
  // sets the flag captured by the original.
  copy->CloseCallback()(true);
  EXPECT_TRUE(called);
}

}  // namespace
