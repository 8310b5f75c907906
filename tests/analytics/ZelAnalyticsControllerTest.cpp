/*
 * Checks what the analytics controller sends to its two services, and when. AnalyticsWorld plays
 * sessions against a loopback backend and compares the recorded SDK calls before and after
 * initialization. AnalyticsControllerTest has a headless platform without a backend, collects
 * report names through ReportSent and reads the captured log. Most checks compare complete lists,
 * so an extra call or a changed order fails them too.
 */
#include "analytics/ZelAnalyticsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/ZelAnalyticsConnectorBase.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/Prefs.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/ZelTq.h"
#include "utils/ZelLog.h"

namespace ZelkoAnalytics {
namespace {

using Calls = std::vector<std::string>;
using TestSupport::LoopbackServer;
using TestSupport::SdkCallLog;
using TqTest::TempFolder;
using TqTest::TqWorld;
using ZelkoTQ::ZelTq;

// The two literals join into one JSON object. gameSettings and settings are strings that hold JSON
// themselves, hence the escaped quotes. The playerId of 77 is the custom id that the tests expect
// GameAnalytics to receive.
constexpr const char* GoodAnswer =
    R"({"ServerReturnCode":0,"playerId":77,"gameSettings":"{\"minClientVersion\":0}","settings":"{}",)"
    R"("serverTime":1766620800000})";

void AddController(Engine::Scene& scene) {
  scene.CreateGameObject("ZelAnalyticsController").AddComponent<ZelAnalyticsController>();
}

// The game's backend side on loopback, with the analytics controller in the scene before the backend
// controller, as the game's scene has them.
class AnalyticsWorld : public ::testing::Test {
 protected:
  // Worlds made in one test share the fixture's folder and server, which lets a test play a second
  // session after the first.
  std::unique_ptr<TqWorld> MakeWorld(bool online = true) {
    TqWorld::Options options;
    options.folder = folder.path();
    options.server.url = server.Url("/tracker");
    options.server.gameId = 42;
    options.server.secretKey = "key";
    options.online = online;
    return std::make_unique<TqWorld>(std::move(options));
  }
  // The controller is added before Start, so it is already there when the backend initializes. The
  // three extra steps leave time for calls that follow initialization.
  static void StartAndInitialize(TqWorld& world) {
    AddController(world.platform->scene());
    world.Start();
    ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }));
    world.Step(3);
  }

  // The fixture owns the folder and the server, so both outlive the worlds that the test bodies
  // create. Every request gets the same good answer.
  TempFolder folder;
  LoopbackServer server{[](const LoopbackServer::Request&) {
    return LoopbackServer::Answer{200, GoodAnswer, false};
  }};
};

TEST_F(AnalyticsWorld, TheFirstSessionSendsFirstOpenBeforeGameAnalyticsStartsAndLaterSessionsDoNot) {
  {
    // The inner block destroys this world before the next is made, so the sessions do not overlap.
    auto world = MakeWorld();
    StartAndInitialize(*world);
    // "FirstOpen" runs first at initialization: the engine's service gets it at once, and since the
    // backend now counts as initialised, GameAnalytics gets it before its own start.
    EXPECT_EQ(SdkCallLog::Summaries(),
              (Calls{R"(engine-analytics customEvent {"eventName":"FirstOpen","parameters":null})",
                     R"(game-analytics newDesignEvent {"eventId":"FirstOpen","initialized":false})",
                     R"(game-analytics setCustomId {"customId":"77"})", "game-analytics initialize {}"}));
  }
  auto world = MakeWorld();
  StartAndInitialize(*world);
  // Without FirstOpen the engine's service gets nothing in this session, and GameAnalytics only
  // its id and its start.
  EXPECT_EQ(SdkCallLog::Summaries(),
            (Calls{R"(game-analytics setCustomId {"customId":"77"})", "game-analytics initialize {}"}));
}

TEST_F(AnalyticsWorld, GameAnalyticsHoldsReportsUntilTheBackendInitializesAndTheEngineServiceSendsAtOnce) {
  // Offline, the backend cannot initialize, so the reports below are made while GameAnalytics is
  // still waiting.
  auto world = MakeWorld(/*online=*/false);
  AddController(world->platform->scene());
  world->Start();
  world->Step(5);
  ZelkoUtils::JsonObject parameters;
  parameters.Set("TestKey1", ZelkoUtils::JsonValue(std::string("TestValue1")));
  parameters.Set("TestKey2", ZelkoUtils::JsonValue(int64_t{33}));
  ZelAnalyticsController::Report("Test Event 1", std::nullopt, parameters);
  ZelAnalyticsController::Report("B");
  // The list is unfiltered, so it also shows that GameAnalytics has received nothing yet.
  // Parameters keep their types (33 stays a number), and a report without parameters carries null.
  EXPECT_EQ(
      SdkCallLog::Summaries(),
      (Calls{
          R"(engine-analytics customEvent {"eventName":"Test Event 1","parameters":{"TestKey1":"TestValue1","TestKey2":33}})",
          R"(engine-analytics customEvent {"eventName":"B","parameters":null})"}));
  // Empties the record, so the next check sees only calls made after the connection returns.
  SdkCallLog::Clear();

  world->SetOnline(true);
  ASSERT_TRUE(world->StepUntil([] { return ZelTq::IsInitialized(); }));
  world->Step(3);
  // FirstOpen comes before the start, then the held reports follow in the order they were made.
  // The event id joins the name and each key_value pair with colons: "Test Event 1" with
  // TestValue1 and 33 becomes "Test Event 1:TestKey1_TestValue1:TestKey2_33".
  EXPECT_EQ(
      SdkCallLog::Summaries("game-analytics"),
      (Calls{
          R"(game-analytics newDesignEvent {"eventId":"FirstOpen","initialized":false})",
          R"(game-analytics setCustomId {"customId":"77"})", "game-analytics initialize {}",
          R"(game-analytics newDesignEvent {"eventId":"Test Event 1:TestKey1_TestValue1:TestKey2_33","initialized":true})",
          R"(game-analytics newDesignEvent {"eventId":"B","initialized":true})"}));
}

TEST_F(AnalyticsWorld, WithTheEngineServiceSwitchedOffGameAnalyticsStillGetsEveryEvent) {
  auto world = MakeWorld();
  // Switched off before the controller is added, so the empty engine list below covers the whole
  // session and not just the one report.
  Engine::Analytics::SetEnabled(false);
  StartAndInitialize(*world);
  ZelAnalyticsController::Report("Test Event 2");
  world->Step();
  EXPECT_TRUE(SdkCallLog::Summaries("engine-analytics").empty());
  EXPECT_EQ(SdkCallLog::Summaries("game-analytics").back(),
            R"(game-analytics newDesignEvent {"eventId":"Test Event 2","initialized":true})");
  // Each error line with this text adds 1. The message is expected once for the session, not once
  // per event.
  int disabled = 0;
  for (const std::string& error : world->log.Texts(Engine::LogType::Error))
    disabled += error.find("ENGINE ANALYTICS IS DISABLED! ENABLE IT!") != std::string::npos;
  EXPECT_EQ(disabled, 1);
}

// A platform and a log without a backend, for what the controller does by itself. The debug switch
// is static, so the destructor turns it off again for the tests that follow.
class AnalyticsControllerTest : public ::testing::Test {
 protected:
  AnalyticsControllerTest() {
    ZelkoLog::ZelLog::IsDebugModeOn = true;
    _counting = ZelAnalyticsController::ReportSent.Subscribe(
        [this](const std::string& name, std::optional<float>, const auto&) { reported.push_back(name); });
  }
  ~AnalyticsControllerTest() override { ZelkoLog::ZelLog::IsDebugModeOn = false; }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  std::vector<std::string> reported;

 private:
  // Declared last and so destroyed first: the subscription ends before the vector its handler
  // writes to.
  Engine::Connection _counting;
};

TEST_F(AnalyticsControllerTest, TheFirstFinishedLevelIsReportedOncePerInstallAndAnOlderFlagIsTakenOver) {
  struct Case {
    const char* name;
    bool olderFlag;
    std::vector<std::string> expected;
  };
  for (const Case& c :
       {Case{"fresh install", false, {"FirstLevelCompleted"}}, Case{"older flag", true, {}}}) {
    // Clears the flag left by the previous round, which would otherwise silence the report in the
    // next one.
    Engine::Prefs::DeleteAll();
    // The stored value is 0, yet the level is expected to count as completed: it is the key's
    // presence that matters. It is written before the controller is added, which takes it over.
    if (c.olderFlag) Engine::Prefs::SetInt(ZelAnalyticsController::OlderFirstLevelCompletedKey, 0);
    reported.clear();
    Engine::GameObject& object = platform.scene().CreateGameObject("Analytics");
    object.AddComponent<ZelAnalyticsController>();
    EXPECT_EQ(ZelAnalyticsController::FirstLevelCompleted(), c.olderFlag) << c.name;
    // Called twice on purpose: a fresh install must report only the first call, and an install
    // with the older flag neither.
    ZelAnalyticsController::ReportFirstLevelCompleted();
    ZelAnalyticsController::ReportFirstLevelCompleted();
    EXPECT_EQ(reported, c.expected) << c.name;
    EXPECT_EQ(Engine::Prefs::GetInt(ZelAnalyticsController::FirstLevelCompletedKey), 1) << c.name;
    // Removes this round's controller before the next round adds its own.
    Engine::Destroy(object);
    platform.Step();
  }
}

TEST_F(AnalyticsControllerTest, ConnectorsListenOnlyOnceTheControllerInitializedEngineServiceFirst) {
  // With no controller the report reaches no service, and it is not kept either: the list checked
  // after "heard" does not contain it.
  ZelAnalyticsController::Report("lost");
  platform.Step();
  EXPECT_TRUE(SdkCallLog::All().empty());

  Engine::GameObject& object = platform.scene().CreateGameObject("Analytics");
  const ZelAnalyticsController& controller = object.AddComponent<ZelAnalyticsController>();
  // Both connectors listen as soon as the component is added, without a step in between.
  EXPECT_TRUE(controller.Connector(SupportedAnalyticsTools::EngineAnalytics)->IsListening());
  EXPECT_TRUE(controller.Connector(SupportedAnalyticsTools::GameAnalytics)->IsListening());
  const auto lines = log.Texts(Engine::LogType::Warning);
  std::vector<std::string> connectorLines;
  for (const std::string& line : lines) {
    if (line.find("[ZelAnalyticsConnectorBase]") != std::string::npos) connectorLines.push_back(line);
  }
  ASSERT_EQ(connectorLines.size(), 5u);
  EXPECT_NE(connectorLines[0].find("Connector for Engine Analytics initializing."), std::string::npos);
  EXPECT_NE(connectorLines[1].find("Engine Analytics Connector listening..."), std::string::npos);
  EXPECT_NE(connectorLines[2].find("Connector for Game Analytics initializing."), std::string::npos);
  EXPECT_NE(connectorLines[4].find("Waiting for Tesquo to initialize."), std::string::npos);

  ZelAnalyticsController::Report("heard");
  // Only the engine's service sends, since no backend ever initializes here and GameAnalytics goes
  // on waiting.
  EXPECT_EQ(SdkCallLog::Summaries(),
            (Calls{R"(engine-analytics customEvent {"eventName":"heard","parameters":null})"}));
  // Gone with the controller: nothing listens any more.
  Engine::Destroy(object);
  platform.Step();
  ZelAnalyticsController::Report("after");
  // The one call is still "heard"; "after" added nothing.
  EXPECT_EQ(SdkCallLog::Summaries().size(), 1u);
}

}  // namespace
}  // namespace ZelkoAnalytics
