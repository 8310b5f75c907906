/*
 * Follows an install's attribution from the SDK's callback to the stored copy, the FirstSession
 * event and the backend report. LocalAppsFlyerSdk stands in for the SDK and gives the chosen
 * answer, LoopbackServer plays the backend, and SdkCallLog keeps the SDK calls in order. Launch
 * wires these into a new TqWorld with the controller in its scene, and a second Launch over the
 * same folder acts as a later start. One test passes callback texts straight to the controller;
 * the last drives it frame by frame without a TqWorld.
 */
#include "tq/attribution/ZelTQAppsFlyerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/ZelTq.h"
#include "tq/attribution/LocalAppsFlyerSdk.h"
#include "utils/Json.h"

namespace ZelkoTQAppsFlyer {
namespace {

using Answer = LocalAppsFlyerSdk::Answer;
using Calls = std::vector<std::string>;
using TestSupport::LoopbackServer;
using TestSupport::SdkCallLog;
using TqTest::TempFolder;
using TqTest::TqWorld;
using ZelkoTQ::ZelTq;

constexpr const char* InitializeAnswer =
    R"({"ServerReturnCode":0,"playerId":77,"abTestId":3,"abTestGroup":1,"gameSettings":"{}","settings":"{}"})";

// Members are destroyed in reverse order: the subscription goes first, then the world, and the
// server and folder last, so the world does not outlive what it uses.
class AttributionWorld : public ::testing::Test {
 protected:
  // One start of the install: the backend and attribution controllers in the scene, the attribution
  // SDK's stand-in answering as asked.
  void Launch(Answer answer, std::string applicationIdentifier = "org.brakkor.test") {
    // Without this the new world would be constructed while the old one still existed on the same
    // folder, since the assignment below frees the old one last.
    world.reset();
    TqWorld::Options options;
    options.folder = folder.path();
    options.server.url = server.Url("/tracker");
    options.server.gameId = 42;
    options.server.secretKey = "key";
    world = std::make_unique<TqWorld>(std::move(options));
    ZelTQAppsFlyerController::SetSdk(std::make_shared<LocalAppsFlyerSdk>(answer));
    controller = &world->platform->scene()
                      .CreateGameObject("ZelTQAppsFlyerController")
                      .AddComponent<ZelTQAppsFlyerController>();
    controller->DevToken = "abcdefghij0123456789XY";
    controller->ApplicationIdentifier = std::move(applicationIdentifier);
    // The subscription is made before Start so that a completion during start-up is caught too;
    // the list then covers this launch alone.
    completions.clear();
    _completions =
        controller->DeeplinkCheckCompleted.Subscribe([this](bool status) { completions.push_back(status); });
    world->Start();
    ASSERT_TRUE(world->StepUntil([] { return ZelTq::IsInitialized(); }));
    // The conversion data comes a frame after the SDK starts, and the report follows it; a few
    // more frames let both arrive.
    world->Step(5);
  }
  int AttributionReports() const {
    int count = 0;
    for (const auto& request : server.Requests())
      count += request.path == "/tracker/updatePlayerAppsFlyerAttributes";
    return count;
  }
  std::optional<ZelkoUtils::JsonObject> StoredConversionData() const {
    const std::optional<std::string> text = ZelTq::Config()->ConversionData();
    if (!text) return std::nullopt;
    const ZelkoUtils::JsonValue value = ZelkoUtils::Json::Deserialize(*text);
    return value.IsObject() ? std::optional(value.AsObject()) : std::nullopt;
  }

  TempFolder folder;
  // The Organic given here as refSource is what the first test reads back from the config. Other
  // paths get a bare success.
  LoopbackServer server{[](const LoopbackServer::Request& request) {
    if (request.path == "/tracker/updatePlayerAppsFlyerAttributes")
      return LoopbackServer::Answer{200, R"({"ServerReturnCode":0,"refSource":"Organic"})", false};
    if (request.path == "/tracker/initialize") return LoopbackServer::Answer{200, InitializeAnswer, false};
    return LoopbackServer::Answer{200, R"({"ServerReturnCode":0})", false};
  }};
  std::unique_ptr<TqWorld> world;
  // Owned by the scene; dangling from world.reset() until the next Launch.
  ZelTQAppsFlyerController* controller = nullptr;
  std::vector<bool> completions;

 private:
  Engine::Connection _completions;
};

TEST_F(AttributionWorld, AnOrganicFirstLaunchIsStoredTrimmedReportedOnceAndSendsTheFirstSession) {
  Launch(Answer::Organic);
  const Calls calls = SdkCallLog::Summaries("attribution");
  ASSERT_GE(calls.size(), 8u);
  EXPECT_EQ(calls[0], R"(attribution setIsDebug {"isDebug":false})");
  EXPECT_EQ(calls[1], "attribution startAdRevenue {}");
  EXPECT_NE(calls[2].find("attribution setCustomerUserId"), std::string::npos);
  EXPECT_EQ(calls[3], R"(attribution setCollectAndroidId {"collect":true})");
  EXPECT_EQ(calls[4],
            R"(attribution initSdk {"devKeyLength":22,"appId":"org.brakkor.test","listener":true})");
  EXPECT_EQ(calls[5], "attribution startSdk {}");
  EXPECT_NE(calls[6].find("attribution answerConversionData"), std::string::npos);
  EXPECT_EQ(calls[7],
            R"(attribution sendEvent {"eventName":"FirstSession","eventValues":{"Source":"Organic"}})");

  const auto stored = StoredConversionData();
  ASSERT_TRUE(stored);
  for (const std::string& excluded : controller->ExcludedFieldList())
    EXPECT_FALSE(stored->Contains(excluded)) << excluded;
  ASSERT_TRUE(stored->Find("appsFlyerId"));
  EXPECT_EQ(stored->Find("appsFlyerId")->AsString(), LocalAppsFlyerSdk().GetAppsFlyerId());
  EXPECT_EQ(stored->Find("af_status")->AsString(), "Organic");
  EXPECT_FALSE(controller->IsDeeplinkSession());
  EXPECT_TRUE(controller->IsDeeplinkCheckCompleted());
  // The flag passed on completion is true although no deeplink was found, so it does not say
  // whether there was one.
  EXPECT_EQ(completions, (std::vector<bool>{true}));
  EXPECT_TRUE(world->log.Contains("Valid deeplink could NOT be found!"));
  EXPECT_EQ(AttributionReports(), 1);
  EXPECT_TRUE(ZelTq::Config()->IsAttributionUpdated());
  EXPECT_EQ(ZelTq::Config()->RefSource(), "Organic");

  const std::string firstCopy = *ZelTq::Config()->ConversionData();
  Launch(Answer::Organic);
  // A later launch: not a first launch, nothing stored again, no report, no first session.
  EXPECT_EQ(*ZelTq::Config()->ConversionData(), firstCopy);
  EXPECT_EQ(AttributionReports(), 1);
  EXPECT_TRUE(world->log.Contains("Attribution is ALREADY updated!"));
  // The first launch did send FirstSession, so this also needs the call log to start afresh with
  // the second launch.
  for (const std::string& call : SdkCallLog::Summaries("attribution"))
    EXPECT_EQ(call.find("FirstSession"), std::string::npos) << call;
  EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(AttributionWorld, EachAnswerOfTheStandInLeadsWhereItShould) {
  struct Case {
    Answer answer;
    bool completed;
    int reports;
    const char* mediaSource;  // in the stored copy; null: nothing stored
    const char* logged;
  };
  for (const Case& c : {Case{Answer::NonOrganic, true, 1, "local_network", "Valid Deeplink is FOUND!"},
                        Case{Answer::None, false, 0, nullptr, ""},
                        Case{Answer::Failure, false, 0, nullptr, "didReceiveConversionDataWithError"}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // Each case is a fresh install.
    world.reset();
    // The world is closed first so that it does not use the folder while it is emptied. Left in
    // place, the copy stored by one case would be found by the next, and the None case expects
    // none.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    // The server keeps counting across cases: after NonOrganic the total is 1, so None expects 1 -
    // 1 = 0.
    const int before = AttributionReports();
    Launch(c.answer);
    EXPECT_EQ(controller->IsDeeplinkCheckCompleted(), c.completed);
    // True in all three cases, even with no answer at all; the first test shows it false after an
    // organic answer.
    EXPECT_TRUE(controller->IsDeeplinkSession());
    EXPECT_EQ(AttributionReports() - before, c.reports);
    const auto stored = StoredConversionData();
    ASSERT_EQ(stored.has_value(), c.mediaSource != nullptr);
    if (c.mediaSource) {
      EXPECT_EQ(stored->Find("media_source")->AsString(), c.mediaSource);
    }
    if (*c.logged) {
      EXPECT_TRUE(world->log.Contains(c.logged));
    }
  }
}

TEST_F(AttributionWorld, WithoutAnApplicationIdentifierTheSdkStartsUninitialisedAndNeverAnswers) {
  Launch(Answer::Organic, "");
  EXPECT_TRUE(
      world->log.Contains("Appsflyer cannot be initialized since AndroidId cannot be found in the project."));
  const Calls calls = SdkCallLog::Summaries("attribution");
  for (const std::string& call : calls) EXPECT_EQ(call.find("initSdk"), std::string::npos) << call;
  // Start is still called. The listener is handed over with initSdk, so without that call the
  // organic answer has nowhere to go.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "attribution startSdk {}"), calls.end());
  EXPECT_FALSE(controller->IsDeeplinkCheckCompleted());
}

TEST_F(AttributionWorld, MalformedCallbackTextsAreRefusedOrReadMemberByMemberWithoutHarm) {
  // With a silent SDK, the texts passed in below are the only conversion data the controller gets.
  Launch(Answer::None);
  struct Case {
    const char* name;
    std::string text;
    bool completed;
    bool stored;
    const char* status;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Order matters, since the cases share one controller and one config: the last one stores a
  // copy, so a case after it would find something stored. Wrong member types still complete the
  // check because the text is an object, but 5 gives an empty status and "yes" does not count as a
  // first launch.
  const Case cases[] = {
      {"empty", "", false, false, ""},
      {"not JSON", "conversion data", false, false, ""},
      {"a list", R"([{"af_status":"Organic"}])", false, false, ""},
      {"unclosed", R"({"af_status":"Organic","is_first_launch":true)", false, false, ""},
      {"nested past the limit", deep, false, false, ""},
      {"wrong member types", R"({"af_status":5,"is_first_launch":"yes","appsFlyerId":7})", true, false, ""},
      {"a first launch with a foreign id kept",
       R"({"af_status":"Organic","is_first_launch":true,"appsFlyerId":"x-1"})", true, true, "Organic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared because a case with a readable object sets it, and a later case would otherwise see
    // the old value.
    controller->SetIsDeeplinkCheckCompleted(false);
    controller->OnConversionDataSuccess(c.text);
    EXPECT_EQ(controller->IsDeeplinkCheckCompleted(), c.completed);
    EXPECT_EQ(controller->AfStatus(), c.status);
    EXPECT_EQ(StoredConversionData().has_value(), c.stored);
  }
  ASSERT_TRUE(StoredConversionData());
  // An id already in the data is kept instead of being replaced by the SDK's own.
  EXPECT_EQ(StoredConversionData()->Find("appsFlyerId")->AsString(), "x-1");
  EXPECT_TRUE(world->log.Contains("The conversion data is not a JSON object; it is ignored."));
  EXPECT_TRUE(world->log.Contains("is_first_launch is not a boolean"));
  controller->OnAppOpenAttribution("{{{");
  controller->OnAppOpenAttributionFailure("gone");
  EXPECT_TRUE(world->log.Contains("onAppOpenAttributionFailure"));
}

TEST_F(AttributionWorld, InAppEventsGoToTheSdkWithTheirValuesInOrder) {
  Launch(Answer::None);
  // Drops the calls made during launch, so the exact comparison sees the two events alone.
  SdkCallLog::Clear();
  controller->SendLevelReachedEvent(5);
  // Result stays before AbTestId, so the values keep the order given; a sorted map would swap
  // them.
  controller->Report("ATTCustomOverlay",
                     ZelTQAppsFlyerController::EventValues{{"Result", "Allow"}, {"AbTestId", "3"}});
  EXPECT_EQ(
      SdkCallLog::Summaries("attribution"),
      (Calls{
          R"(attribution sendEvent {"eventName":"level_reached_5","eventValues":null})",
          R"(attribution sendEvent {"eventName":"ATTCustomOverlay","eventValues":{"Result":"Allow","AbTestId":"3"}})"}));
  EXPECT_TRUE(world->log.Contains("Sending level reached event: 5"));
}

TEST(LocalAppsFlyerSdkTest, TheConversionDataComesOneFrameAfterTheStart) {
  Engine::HeadlessPlatform platform;
  auto& controller =
      platform.scene().CreateGameObject("Attribution").AddComponent<ZelTQAppsFlyerController>();
  controller.ApplicationIdentifier = "org.brakkor.test";
  platform.Step();  // the controller's first frame: the SDK starts
  const auto answered = [] {
    for (const std::string& call : SdkCallLog::Summaries("attribution"))
      if (call.find("answerConversionData") != std::string::npos) return true;
    return false;
  };
  const Calls started = SdkCallLog::Summaries("attribution");
  EXPECT_NE(std::find(started.begin(), started.end(), "attribution startSdk {}"), started.end());
  // The answer must not arrive inside the frame that starts the SDK; it comes with the next step.
  EXPECT_FALSE(answered());
  platform.Step();
  EXPECT_TRUE(answered());
  EXPECT_EQ(controller.AfStatus(), "Organic");
  EXPECT_TRUE(controller.IsDeeplinkCheckCompleted());
}

}  // namespace
}  // namespace ZelkoTQAppsFlyer
