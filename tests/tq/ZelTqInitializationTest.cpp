/*
 * Tests the initialize exchange from start to gate: the form that is sent, what a good answer
 * changes, how bad or absent answers are retried, and how the game starts without a connection or
 * a game id. The fixture's loopback server gives the answer a test has chosen, while TqWorld steps
 * the frames and records each status with its time and the number of gate openings. Tests step
 * until a condition holds and then compare that record. The answer can be swapped while a world is
 * running, which is how a failure is followed by a success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"

namespace TqTest {
namespace {

using TestSupport::LoopbackServer;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqControllerBase;

// gameSettings and settings are JSON texts inside strings; in a raw literal their backslashes are
// sent as written. serverTime counts milliseconds, here midnight UTC on 2025-12-25.
constexpr const char* GoodAnswer =
    R"({"ServerReturnCode":0,"playerId":77,"abTestId":3,"abTestGroup":2,)"
    R"("gameSettings":"{\"minClientVersion\":0,\"trackProgress\":true}",)"
    R"("settings":"{\"idfaAuthenticationOnInitialize\":false}","serverTime":1766620800000})";

// A backend stand-in on loopback whose answers each test chooses: the fault-injecting half of the
// fixture (the real service is driven in ZelTqServiceTest).
class FakeBackend : public ::testing::Test {
 protected:
  TqWorld::Options Options(bool followWallClock = true) {
    TqWorld::Options options;
    options.folder = folder.path();
    options.server.url = server.Url("/tracker");
    options.server.gameId = 42;
    // The space, & and = have to be form-encoded; sent raw, they would break the body into wrong
    // fields.
    options.server.secretKey = "s3cret key&=";
    options.followWallClock = followWallClock;
    return options;
  }
  // Replaces the handler for the requests that follow. Status and body are captured by copy, since
  // they are used after this call has returned.
  void Answer(int status, std::string body) {
    server.SetHandler([status, body](const LoopbackServer::Request&) {
      return LoopbackServer::Answer{status, body, false};
    });
  }

  // Fixture members outlive the world that a test creates on its stack, so folder and server are
  // still there while the world shuts down.
  TempFolder folder;
  LoopbackServer server{[](const LoopbackServer::Request&) {
    return LoopbackServer::Answer{200, GoodAnswer, false};
  }};
};

TEST_F(FakeBackend, TheFirstInitializeSendsTheIdentityFieldByFieldInOrder) {
  TqWorld world(Options());
  world.Start();
  ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }));
  const auto requests = server.Requests();
  // One request is expected: a success must not be followed by another attempt. The count is
  // asserted because the next lines index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/tracker/initialize");
  const auto fields = LoopbackServer::DecodeForm(requests[0].body);
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.first);
  EXPECT_EQ(names, (std::vector<std::string>{"clientApiVersion", "secretKey", "gameId", "platform",
                                             "environment", "deviceId", "userAge", "lang", "deviceModel",
                                             "deviceOs", "clientVersion"}));
  // Asserted before the fields are read by position, as an index past the end would be undefined
  // behaviour.
  ASSERT_EQ(fields.size(), 11u);
  EXPECT_EQ(fields[0].second, "1.2");
  EXPECT_EQ(fields[1].second, "s3cret key&=");
  EXPECT_EQ(fields[2].second, "42");
  EXPECT_EQ(fields[3].second, "0");
  EXPECT_EQ(fields[4].second, "3");
  EXPECT_EQ(fields[5].second.size(), 16u);
  EXPECT_EQ(fields[6].second, "0");
  EXPECT_EQ(fields[8].second, "Desktop");
  EXPECT_EQ(fields[9].second.rfind("Linux ", 0), 0u);
  EXPECT_EQ(fields[10].second, "0.1");  // version 0.1.0: the leading decimal
  // The id that was sent is also the one kept in Prefs, so the next start can send the same.
  EXPECT_EQ(Engine::Prefs::GetString("tqDeviceId"), fields[5].second);
  // The key is never logged, nor the device id whole.
  EXPECT_FALSE(world.log.Contains("s3cret"));
  EXPECT_FALSE(world.log.Contains(fields[5].second));
}

TEST_F(FakeBackend, ASuccessSetsThePlayerTheAssignmentTheSettingsAndTheClock) {
  TqWorld world(Options());
  std::string statusInHandler;
  bool initializedInHandler = false;
  // The event comes between two states: IsInitialized() is already true, but the status is still
  // Initializing and moves to Initialized afterwards. Handlers should test IsInitialized(), not
  // the status.
  Engine::Connection seen =
      ZelTq::Initialized.Subscribe([&](const ZelTq::Parameters& parameters, const auto&) {
        statusInHandler = StatusNames({ZelTq::Status()});
        initializedInHandler = ZelTq::IsInitialized();
        EXPECT_TRUE(parameters.Contains("serverTime"));
      });
  world.Start();
  ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }));
  EXPECT_EQ(StatusNames(world.statuses), "Initializing Initialized");
  EXPECT_EQ(statusInHandler, "Initializing");
  EXPECT_TRUE(initializedInHandler);
  EXPECT_EQ(ZelTq::PlayerId, 77);
  EXPECT_EQ(ZelTq::Config()->AbTestId, 3);
  EXPECT_EQ(ZelTq::Config()->AbTestGroup, 2);
  EXPECT_TRUE(ZelTq::GameSettings.TrackProgress());
  const auto skew = ZelkoTQ::ZelTqClock::UtcNow() - ZelTq::ServerTimeNow();
  EXPECT_GT(skew.count(), 0);  // the server's clock stands at 2025-12-25
  // The gate and the controller's copy of the settings follow a few frames after the answer, so
  // they are checked after more steps.
  world.Step(3);
  EXPECT_EQ(world.gateOpened, 1);
  EXPECT_FALSE(ZelTqControllerBase::Instance()->IdfaAuthenticationOnInitialize);
}

// Each way an attempt can fail: the status goes to Failed, nothing of the answer is kept, the gate
// opens once from the fall-back, and 10 s later the next attempt goes out with the longer time-out.
TEST_F(FakeBackend, EveryFailedAttemptIsRetriedAndTheGateOpensOnce) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // Each body breaks one rule and is otherwise close to valid, so a failure points to the check
  // concerned. The HTTP error comes with a good body, which shows that the status code decides
  // first. A serverTime of 1766620800 read as milliseconds would be 21 January 1970.
  const Case cases[] = {
      {"an HTTP error", 500, GoodAnswer},
      {"a 200 with a failing code", 200, R"({"ServerReturnCode":5,"playerId":77})"},
      {"a garbage body", 200, "<html>oops"},
      {"no playerId", 200, R"({"ServerReturnCode":0,"gameSettings":"{}"})"},
      {"a playerId of 0", 200, R"({"ServerReturnCode":0,"playerId":0,"gameSettings":"{}"})"},
      {"a playerId that is text", 200, R"({"ServerReturnCode":0,"playerId":"77","gameSettings":"{}"})"},
      {"abTestId without abTestGroup", 200,
       R"({"ServerReturnCode":0,"playerId":7,"abTestId":1,"gameSettings":"{}"})"},
      {"gameSettings that is not a text", 200, R"({"ServerReturnCode":0,"playerId":7,"gameSettings":{}})"},
      {"gameSettings that is not an object's text", 200,
       R"({"ServerReturnCode":0,"playerId":7,"gameSettings":"[1]"})"},
      {"no gameSettings", 200, R"({"ServerReturnCode":0,"playerId":7})"},
      {"a serverTime in seconds", 200,
       R"({"ServerReturnCode":0,"playerId":7,"gameSettings":"{}","serverTime":1766620800})"},
      {"a serverTime that is text", 200,
       R"({"ServerReturnCode":0,"playerId":7,"gameSettings":"{}","serverTime":"now"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own for each case keeps stored values of an earlier world, such as the
    // device id, out of the next one.
    TempFolder fresh;
    TqWorld::Options options = Options();
    options.folder = fresh.path();
    Answer(c.status, c.body);
    TqWorld world(std::move(options));
    world.Start();
    ASSERT_TRUE(world.StepUntil([&] { return world.statuses.size() >= 2; }, 5.0));
    EXPECT_EQ(StatusNames(world.statuses), "Initializing Failed");
    // Several bodies hold a valid playerId of 7 next to the broken member. It must still be 0
    // here, so the whole answer has to be checked before any part of it is applied.
    EXPECT_EQ(ZelTq::PlayerId, 0);
    EXPECT_EQ(ZelTq::Config()->AbTestId, 0);
    world.Step(2);
    EXPECT_EQ(world.gateOpened, 1);
    // The next attempt, 10 s of real time later, now answered well.
    Answer(200, GoodAnswer);
    const double failedAt = world.statusTimes[1];
    ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }, 12.0));
    // A repeated attempt reports Retrying after Initializing; a first attempt does not.
    EXPECT_EQ(StatusNames(world.statuses), "Initializing Failed Initializing Retrying Initialized");
    // The 0.11 leaves room for one frame of 0.1 s, since the attempt starts on a frame and not
    // exactly at 10 s.
    EXPECT_NEAR(world.statusTimes[2] - failedAt, 10.0, 0.11);
    EXPECT_EQ(ZelTq::PlayerId, 77);
    world.Step(3);
    // The gate already opened after the failure, so the late success must not open it a second
    // time.
    EXPECT_EQ(world.gateOpened, 1);
  }
}

TEST_F(FakeBackend, AServiceThatNeverAnswersIsGivenFiveSecondsThenTenEveryTenSeconds) {
  // The last member set to true leaves the request without an answer, so just the client's
  // time-out can end an attempt.
  server.SetHandler([](const LoopbackServer::Request&) { return LoopbackServer::Answer{200, "", true}; });
  TqWorld world(Options(false));
  world.Start();
  world.Step(1);
  // Eight statuses cover three attempts: 5 s, then twice a 10 s wait and a 10 s time-out, 45 s in
  // all and within the limit of 60.
  ASSERT_TRUE(world.StepUntil([&] { return world.statuses.size() >= 8; }, 60.0));
  EXPECT_EQ(StatusNames(world.statuses),
            "Initializing Failed Initializing Retrying Failed Initializing Retrying Failed");
  const std::vector<double>& t = world.statusTimes;
  EXPECT_NEAR(t[1] - t[0], 5.0, 0.21);   // the first time-out
  EXPECT_NEAR(t[2] - t[1], 10.0, 0.11);  // the retry interval
  EXPECT_NEAR(t[4] - t[3], 10.0, 0.21);  // the longer time-out once an attempt failed
  EXPECT_NEAR(t[5] - t[4], 10.0, 0.11);
  EXPECT_EQ(world.gateOpened, 1);
}

TEST_F(FakeBackend, WithoutAConnectionTheGameStartsOfflineAndInitializesWhenOneComes) {
  TqWorld::Options options = Options();
  options.online = false;
  TqWorld world(std::move(options));
  world.Start();
  world.Step(5);
  EXPECT_EQ(StatusNames(world.statuses), "Waiting");
  EXPECT_EQ(world.gateOpened, 1);
  EXPECT_TRUE(server.Requests().empty());
  // Without an answer it is unknown whether an update is needed, so the optional is empty rather
  // than false.
  EXPECT_FALSE(ZelTqControllerBase::Instance()->IsUpdateRequired().has_value());
  // Going online is enough to start the first attempt; no restart is needed.
  world.SetOnline(true);
  ASSERT_TRUE(world.StepUntil([] { return ZelTq::IsInitialized(); }, 3.0));
  EXPECT_EQ(StatusNames(world.statuses), "Waiting Initializing Initialized");
  EXPECT_EQ(world.gateOpened, 1);
  // The later settings still reach the variables.
  world.Step(2);
  EXPECT_FALSE(ZelTqControllerBase::Instance()->IdfaAuthenticationOnInitialize);
}

TEST_F(FakeBackend, GameIdZeroSendsNothingAndStartsOffline) {
  TqWorld::Options options = Options();
  options.server.gameId = 0;
  TqWorld world(std::move(options));
  world.Start();
  world.Step(150);  // 15 s: no retry either
  // The status goes straight to Failed without Initializing, because no attempt is made. The 15 s
  // stepped above exceed the 10 s retry interval.
  EXPECT_EQ(StatusNames(world.statuses), "Failed");
  EXPECT_EQ(world.gateOpened, 1);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(world.log.Contains("Please change default gameId to a valid value!"));
}

}  // namespace
}  // namespace TqTest
