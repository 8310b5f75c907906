#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/headless/HeadlessSession.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/support/loopback/ServiceProcess.h"
#include "tq/ZelTq.h"

namespace App {
namespace {

using TestSupport::LoopbackServer;
using ZelkoTQ::ZelTq;

// The game's identity to the backend, as scripts give it: through the environment.
class BackendEnvironment {
 public:
  BackendEnvironment() {
    setenv("BRAKKOR_GAME_ID", "42", 1);
    setenv("BRAKKOR_SECRET_KEY", "play-key", 1);
  }
  ~BackendEnvironment() {
    unsetenv("BRAKKOR_GAME_ID");
    unsetenv("BRAKKOR_SECRET_KEY");
  }
};

// Plays level 1 with the bot against `url` and says how the backend's start went.
struct Outcome {
  LevelReport::Result result;
  bool initialized;
  int64_t playerId;
};

Outcome PlayFirstLevel(const std::string& url) {
  HeadlessArguments arguments;
  arguments.level = 1;
  arguments.player = HeadlessArguments::Player::Bot;
  arguments.playerGiven = true;
  arguments.seed = 1;
  arguments.speed = true;
  arguments.server = url;
  HeadlessSession session(arguments);
  const LevelReport report = session.PlayLevel();
  return {report.result, ZelTq::IsInitialized(), ZelTq::PlayerId};
}

TEST(BackendPlay, TheGamePlaysItsFirstLevelWhenTheBackendIsDownOrAnswersGarbage) {
  BackendEnvironment environment;
  const int closedPort = [] {
    LoopbackServer gone([](const LoopbackServer::Request&) { return LoopbackServer::Answer{}; });
    return gone.Port();
  }();
  LoopbackServer garbage([](const LoopbackServer::Request&) {
    return LoopbackServer::Answer{200, "]]]", false};
  });
  LoopbackServer hanging([](const LoopbackServer::Request&) {
    return LoopbackServer::Answer{200, "", true};
  });
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/tracker",
                                 garbage.Url("/tracker"), hanging.Url("/tracker")}) {
    SCOPED_TRACE(url);
    const Outcome outcome = PlayFirstLevel(url);
    EXPECT_NE(outcome.result, LevelReport::Result::Unfinished);
    EXPECT_FALSE(outcome.initialized);
  }
}

TEST(BackendPlay, TheGamePlaysItsFirstLevelRegisteredWithTheRealService) {
#ifndef BRAKKOR_SERVER_PROGRAM
  GTEST_SKIP() << "brakkor-server is not part of this build";
#else
  BackendEnvironment environment;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brakkor-play-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    TestSupport::ServiceProcess service(BRAKKOR_SERVER_PROGRAM, folder.string());
    ASSERT_TRUE(service.Ready()) << service.Error();
    ASSERT_EQ(service.CreateGame(42, "play-key"), 201);
    const Outcome outcome = PlayFirstLevel(service.TrackerUrl());
    EXPECT_NE(outcome.result, LevelReport::Result::Unfinished);
    EXPECT_TRUE(outcome.initialized);
    EXPECT_GT(outcome.playerId, 0);
  }
  std::filesystem::remove_all(folder);
#endif
}

}  // namespace
}  // namespace App
