/*
 * Drives the controller's static gate and events by stepping a headless platform frame by frame.
 * The first fixture puts a bare controller into a scene and checks when callbacks passed to
 * DoAfterInitialized run; the second starts a whole TqWorld against a loopback server and listens
 * to the events that follow its answer. The gate and the events are static, so a platform or world
 * has to exist before they are used, and each test starts from a fresh one.
 */
#include "tq/ZelTqControllerBase.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Screen.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqController.h"

namespace ZelkoTQ {
namespace {

// The platform's context starts with the gate closed and ends with it (StaticFacades).
class ZelTqControllerBaseTest : public ::testing::Test {
 protected:
  void AddController() {
    platform.scene().CreateGameObject("Tq").AddComponent<ZelkoGames::ZelTqController>();
  }

  // Declared before the platform, so it is constructed first and destroyed last.
  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
};

TEST_F(ZelTqControllerBaseTest, TheGateOpensOnePhysicsStepAfterStartAsIfOffline) {
  int opened = 0;
  ZelTqControllerBase::DoAfterInitialized([&] { ++opened; });
  AddController();
  EXPECT_FALSE(ZelTqControllerBase::IsInitialized());
  // One physics step (0.02 s) of game time after the controller's first frame, not before.
  ASSERT_TRUE(platform.StepUntil([] { return ZelTqControllerBase::IsInitialized(); }, 100, 0.005));
  // Frames are 5 ms long: the first ends at 0.005 s and the physics step adds 0.02 s, hence 0.025
  // s at the earliest. The 1e-9 absorbs the rounding of summed frame times.
  EXPECT_GE(platform.Now(), 0.025 - 1e-9);
  EXPECT_LE(platform.Now(), 0.05 + 1e-9);
  EXPECT_EQ(opened, 1);
  // Further frames must not run the queued callback again.
  platform.Step(10);
  EXPECT_EQ(opened, 1);

  // With the gate already open the callback runs inside the call, so the count reaches 2 without
  // another frame.
  ZelTqControllerBase::DoAfterInitialized([&] { ++opened; });
  EXPECT_EQ(opened, 2);
}

TEST_F(ZelTqControllerBaseTest, TheGateStaysClosedWhileTheGameIsPausedAtBoot) {
  int opened = 0;
  ZelTqControllerBase::DoAfterInitialized([&] { ++opened; });
  AddController();
  platform.SetTimeScale(0.0f);
  // Frames go on at time scale 0 but game time stands still, so the physics step that opens the
  // gate does not come.
  platform.Step(30);
  EXPECT_EQ(opened, 0);
  platform.SetTimeScale(1.0f);
  platform.Step(2);
  EXPECT_EQ(opened, 1);
}

TEST_F(ZelTqControllerBaseTest, WritingTheCurrentValueRaisesNothing) {
  int raised = 0;
  Engine::Connection counting = ZelTqControllerBase::Initialized.Subscribe([&] { ++raised; });
  ZelTqControllerBase::SetIsInitialized(false);
  EXPECT_EQ(raised, 0);
  // The gate was closed until here, so of these two writes just the first is a change.
  ZelTqControllerBase::SetIsInitialized(true);
  ZelTqControllerBase::SetIsInitialized(true);
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace ZelkoTQ

namespace TqTest {
namespace {

using TestSupport::LoopbackServer;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqControllerBase;

class ControllerWithBackend : public ::testing::Test {
 protected:
  std::unique_ptr<TqWorld> Run(const std::string& gameSettings) {
    // The game settings are a JSON text inside a JSON string, so callers pass inner quotes already
    // escaped. The handler copies them because it can be called after Run has returned.
    server.SetHandler([gameSettings](const LoopbackServer::Request&) {
      return LoopbackServer::Answer{
          200, R"({"ServerReturnCode":0,"playerId":9,"gameSettings":")" + gameSettings + R"("})", false};
    });
    TqWorld::Options options;
    options.folder = folder.path();
    options.server.url = server.Url("/tracker");
    options.server.gameId = 42;
    auto world = std::make_unique<TqWorld>(std::move(options));
    // Has to precede Start, so that minClientVersion is compared with 1.4.
    Engine::Application::SetVersion("1.4");
    world->Start();
    return world;
  }
  TempFolder folder;
  LoopbackServer server{[](const LoopbackServer::Request&) { return LoopbackServer::Answer{}; }};
};

TEST_F(ControllerWithBackend, AnUpdateIsRequiredOnceWhenTheMinimumVersionIsAboveOurs) {
  for (const auto& [record, raised] :
       std::vector<std::pair<std::string, int>>{{R"({\"minClientVersion\":1.5})", 1},
                                                {R"({\"minClientVersion\":1.4})", 0},
                                                {R"({\"minClientVersion\":0})", 0}}) {
    SCOPED_TRACE(record);
    auto world = Run(record);
    int updates = 0;
    Engine::Connection counting = ZelTqControllerBase::UpdateRequired.Subscribe([&] { ++updates; });
    ASSERT_TRUE(world->StepUntil([&] { return world->gateOpened == 1; }, 3.0));
    // Five more frames after the gate opened would show a second raise.
    world->Step(5);
    EXPECT_EQ(updates, raised);
  }
}

TEST_F(ControllerWithBackend, PauseAndFocusAreForwardedAfterTheFirstFrame) {
  auto world = Run("{}");
  std::vector<std::string> seen;
  Engine::Connection pauses = ZelTqControllerBase::PauseStateChanged.Subscribe(
      [&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
  Engine::Connection focus = ZelTqControllerBase::FocusStateChanged.Subscribe(
      [&](bool focused) { seen.push_back(focused ? "focus" : "blur"); });
  world->Step(1, 0.005);  // the controller wakes; its first physics step has not passed
  world->platform->Pause(true);
  world->platform->Focus(false);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(world->log.Contains("On first frame. Will not fire Pause event."));
  EXPECT_TRUE(world->log.Contains("On first frame. Will not fire Focus event."));
  // An ignored pause leaves this key unwritten too; the later pause, which is forwarded, writes
  // it.
  EXPECT_FALSE(Engine::Prefs::HasKey("tqLastActiveAt"));
  world->Step(3);
  world->platform->Pause(true);
  world->platform->Focus(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "focus"}));
  EXPECT_TRUE(Engine::Prefs::HasKey("tqLastActiveAt"));
}

TEST_F(ControllerWithBackend, AQualitySettingScalesTheInitialResolution) {
  auto world = Run("{}");
  world->Step(1);
  std::vector<std::pair<int, int>> changes;
  Engine::Connection counting = ZelTqControllerBase::ResolutionChanged.Subscribe(
      [&](int width, int height) { changes.emplace_back(width, height); });
  ZelkoTQ::ZelTqLiveTune& tune = *ZelTq::LiveTune();
  tune.InitialWidth = 1080;
  tune.InitialHeight = 2339;
  // The screen is scaled by (setting + 8) / 18: 10 gives 18/18, so no change is raised, while 1
  // gives 9/18.
  tune.QualitySettingsApplied.Raise(10);
  EXPECT_EQ(Engine::Screen::Width(), 1080);
  EXPECT_TRUE(changes.empty());
  tune.QualitySettingsApplied.Raise(1);  // half: 1169.5 rounds to the even 1170
  EXPECT_EQ(Engine::Screen::Width(), 540);
  EXPECT_EQ(Engine::Screen::Height(), 1170);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{540, 1170}}));
}

}  // namespace
}  // namespace TqTest
