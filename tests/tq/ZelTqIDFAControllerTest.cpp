/*
 * Exercises the authorization controller on platforms without the iOS prompt, where a request ends
 * in a log line and the caller's callback runs at once. Tests that need no remote values use an
 * offline world; the others call Run, which serves chosen remote settings over loopback and
 * returns once both the service and the gate are ready. Whether a request was made is kept in
 * Prefs in the fixture's folder, so a later world in the same test sees what an earlier one
 * stored.
 */
#include "tq/ZelTqIDFAController.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/ZelTqControllerBase.h"

namespace ZelkoTQ {

// Reaches the iOS-only entry point that nothing on these platforms calls.
class ZelTqIDFAControllerTestAccess {
 public:
  // The class stays outside the unnamed namespace below, because a class in there could not be
  // named from another file.
  static void Trigger(bool atStart, bool isInitial) {
    ZelTqIDFAController::TriggerRequestAuthorization(atStart, isInitial);
  }
};

namespace {

using TestSupport::LoopbackServer;
using TqTest::TempFolder;
using TqTest::TqWorld;
using Status = Models::IDFAAuthorizationStatus;

// A start with no connection, in the test's folder.
TqWorld::Options Offline(const std::filesystem::path& folder) {
  TqWorld::Options options;
  options.folder = folder;
  options.online = false;
  return options;
}

// Must match the logged text letter for letter, spelling included, since the tests search the log
// for it.
constexpr const char* IosOnly = "Request Authorization is ONLY avaliable in iOS";

class IDFAControllerTest : public ::testing::Test {
 protected:
  // One start of the game against a backend whose remote settings are `settings` (a JSON object).
  std::unique_ptr<TqWorld> Run(const std::string& settings) {
    server.SetHandler([settings](const LoopbackServer::Request& request) {
      // Requests other than initialize get a 404, so nothing else the game sends can pass for a
      // good answer.
      if (request.path.find("/initialize") == std::string::npos)
        return LoopbackServer::Answer{404, "", false};
      // The settings travel as text inside a JSON string, so each quote gets a backslash: {"a":1}
      // becomes {\"a\":1}. Backslashes are not escaped, so `settings` must not contain any.
      std::string escaped;
      for (char c : settings) {
        if (c == '"') escaped += '\\';
        escaped += c;
      }
      return LoopbackServer::Answer{
          200, R"({"ServerReturnCode":0,"playerId":5,"gameSettings":"{}","settings":")" + escaped + "\"}",
          false};
    });
    TqWorld::Options options;
    options.folder = folder.path();
    options.server.url = server.Url("/tracker");
    options.server.gameId = 42;
    auto world = std::make_unique<TqWorld>(std::move(options));
    world->Start();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns one. On a time-out the test therefore goes on with a world
    // that is not ready.
    EXPECT_TRUE(
        world->StepUntil([] { return ZelTq::IsInitialized() && ZelTqControllerBase::IsInitialized(); }));
    return world;
  }

  TempFolder folder;
  LoopbackServer server{[](const LoopbackServer::Request&) { return LoopbackServer::Answer{}; }};
};

TEST_F(IDFAControllerTest, AStartUpRequestRunsItsCallbackOnceAtOnce) {
  TqWorld world(Offline(folder.path()));
  EXPECT_EQ(ZelTqIDFAController::IDFAAuthorizationStatus, Status::NotNecessary);
  int called = 0;
  ZelTqIDFAController::TryToInitiateAuthorization(true, true, [&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(world.log.Contains(IosOnly));
  // The callback was used up by the request, so running the pending one now must do nothing.
  ZelTqIDFAController::ExecuteCallback();
  EXPECT_EQ(called, 1);

  // A callback that asks again gets its own callback run, once.
  int inner = 0;
  // Passes just when the outer callback is let go before it runs. If it were cleared afterwards,
  // the inner callback could be lost; if it were kept, the outer one could run twice.
  ZelTqIDFAController::TryToInitiateAuthorization(false, false, [&] {
    ++called;
    ZelTqIDFAController::TryToInitiateAuthorization(false, false, [&] { ++inner; });
  });
  EXPECT_EQ(called, 2);
  EXPECT_EQ(inner, 1);
  ZelTqIDFAController::ExecuteCallback();
  // A null callback is accepted and leaves both counts as they were.
  ZelTqIDFAController::TryToInitiateAuthorization(false, false, nullptr);
  EXPECT_EQ(called, 2);
  EXPECT_EQ(inner, 1);
  EXPECT_FALSE(ZelTqIDFAController::IsAuthorizationNeeded());
}

TEST_F(IDFAControllerTest, TheRequestIsMadeOncePerInstallAndOnlyAStoredOneCountsAsMade) {
  {
    // Asked for before anything created the remote variables: they are made on first use.
    TqWorld world(Offline(folder.path()));
    EXPECT_FALSE(ZelTqIDFAController::IDFAAuthorizationRequested());
    ZelTqIDFAController::RequestAuthorization(true, true);
    EXPECT_TRUE(ZelTqIDFAController::IDFAAuthorizationRequested());
    EXPECT_EQ(Engine::Prefs::GetInt("idfaAuthorizationRequested", 0), 1);
    EXPECT_TRUE(world.log.Contains(IosOnly));
  }
  {
    // The first world is gone, but its Prefs remain in the shared folder. The new world has its
    // own log, so a missing message there proves that no second request was made.
    TqWorld world(Offline(folder.path()));
    EXPECT_TRUE(ZelTqIDFAController::IDFAAuthorizationRequested());
    ZelTqIDFAController::RequestAuthorization(false, false);
    EXPECT_FALSE(world.log.Contains(IosOnly));
    // Exactly 1 counts as made; other numbers, even non-zero ones, do not.
    for (int stored : {2, -1, 0}) {
      Engine::Prefs::SetInt("idfaAuthorizationRequested", stored);
      EXPECT_FALSE(ZelTqIDFAController::IDFAAuthorizationRequested()) << stored;
    }
    Engine::Prefs::SetInt("idfaAuthorizationInGameInitialShown", 1);
    EXPECT_TRUE(ZelTqIDFAController::IDFAAuthorizationInGameInitialShown());
  }
}

TEST_F(IDFAControllerTest, RemoteSettingsSwitchTheRequestAndTheCustomOverlay) {
  struct Case {
    const char* settings;
    bool requested;
    std::vector<std::tuple<bool, bool>> customUi;
  };
  const Case cases[] = {
      {R"({})", true, {}},
      {R"({"idfaAuthorizationEnabled":false})", false, {}},
      {R"({"idfaAuthorizationWithCustomUi":true})", false, {{true, false}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.settings);
    auto world = Run(test.settings);
    // All cases share one folder, and the first stores the request; without this the next would
    // start with it already made.
    Engine::Prefs::DeleteKey("idfaAuthorizationRequested");
    std::vector<std::tuple<bool, bool>> customUi;
    Engine::Connection listening = ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Subscribe(
        [&](bool atStart, bool isInitial) { customUi.emplace_back(atStart, isInitial); });
    ZelTqIDFAControllerTestAccess::Trigger(true, false);
    // With the custom overlay switched on, the event is raised in place of the request, so the
    // request stays unmade. The event carries Trigger's two arguments in the same order.
    EXPECT_EQ(ZelTqIDFAController::IDFAAuthorizationRequested(), test.requested);
    EXPECT_EQ(customUi, test.customUi);
    EXPECT_EQ(ZelTqIDFAController::IDFAAuthorizationStatus, Status::NotNecessary);
  }
}

TEST_F(IDFAControllerTest, TheSystemPromptAtStartIsNoPlayTimeAndAnyAnswerRestartsTheTimer) {
  TqWorld world(Offline(folder.path()));
  world.Start();
  ASSERT_TRUE(world.StepUntil([] { return ZelTqControllerBase::IsInitialized(); }));
  ZelTqSessionReporting& sessions = *ZelTq::SessionReporting();
  EXPECT_TRUE(sessions.IsTimerRunning());
  // The first argument says whether the prompt comes at start. A prompt in the middle of the game
  // leaves the session timer running.
  ZelTqIDFAController::IDFANativeUiAuthorizationInitiated.Raise(false, true, 1);
  EXPECT_TRUE(sessions.IsTimerRunning());
  ZelTqIDFAController::IDFANativeUiAuthorizationInitiated.Raise(true, true, 1);
  EXPECT_FALSE(sessions.IsTimerRunning());
  ZelTqIDFAController::AuthorizationStatusChanged.Raise(Status::Denied);
  EXPECT_TRUE(sessions.IsTimerRunning());
}

TEST_F(IDFAControllerTest, TheControllerAsksAtStartUpUnlessTheRemoteFlagIsOff) {
  for (bool onInitialize : {true, false}) {
    SCOPED_TRACE(onInitialize);
    auto world = Run(onInitialize ? "{}" : R"({"idfaAuthenticationOnInitialize":false})");
    world->Step(3);
    EXPECT_EQ(world->log.Contains(IosOnly), onInitialize);
    // Asking at start-up logs the message but does not store the request, unlike
    // RequestAuthorization above, so this holds in both passes.
    EXPECT_FALSE(ZelTqIDFAController::IDFAAuthorizationRequested());
  }
}

}  // namespace
}  // namespace ZelkoTQ
