/*
 * Plays the game headless with the bot against different backends and checks that play finishes
 * whatever the backend does. One test uses a closed port and loopback servers with unusable
 * answers, and the others start the real service as a process. The last test plays several levels,
 * starts the game again on the same data folder to send what was left, then compares the service's
 * database with the level reports. The real-service tests are skipped when the server program is
 * not built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/headless/HeadlessSession.h"
#include "engine/storage/Prefs.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/support/loopback/ServiceDatabase.h"
#include "tests/support/loopback/ServiceProcess.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqPlayerProgress.h"
#include "tq/ZelTqSessionReporting.h"

namespace App {
namespace {

using TestSupport::LoopbackServer;
using ZelkoTQ::ZelTq;

// The game's identity to the backend, as scripts give it: through the environment.
class BackendEnvironment {
 public:
  // These values have to match the game created in the service, which the tests below register as
  // 42 with "play-key". They must be set before a session starts.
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
  // The static backend state is read while the session is still alive, because the result is built
  // before the locals are destroyed.
  return {report.result, ZelTq::IsInitialized(), ZelTq::PlayerId};
}

TEST(BackendPlay, TheGamePlaysItsFirstLevelWhenTheBackendIsDownOrAnswersGarbage) {
  BackendEnvironment environment;
  // The server is destroyed when the lambda returns, which leaves a port number where this test no
  // longer listens.
  const int closedPort = [] {
    LoopbackServer gone([](const LoopbackServer::Request&) { return LoopbackServer::Answer{}; });
    return gone.Port();
  }();
  LoopbackServer garbage([](const LoopbackServer::Request&) {
    // The status is a success, but "]]]" is not valid JSON, so the body cannot be parsed.
    return LoopbackServer::Answer{200, "]]]", false};
  });
  LoopbackServer hanging([](const LoopbackServer::Request&) {
    return LoopbackServer::Answer{200, "", true};
  });
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/tracker",
                                 garbage.Url("/tracker"), hanging.Url("/tracker")}) {
    // Adds the address to each failure message, which tells the three backends apart.
    SCOPED_TRACE(url);
    const Outcome outcome = PlayFirstLevel(url);
    // Winning or losing are both fine: what matters is that the level came to an end.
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
    // The service lives in this inner block, so it is gone before its folder is removed.
    TestSupport::ServiceProcess service(BRAKKOR_SERVER_PROGRAM, folder.string());
    ASSERT_TRUE(service.Ready()) << service.Error();
    // The game has to be registered first, with the same id and key that the environment gives to
    // the session.
    ASSERT_EQ(service.CreateGame(42, "play-key"), 201);
    const Outcome outcome = PlayFirstLevel(service.TrackerUrl());
    EXPECT_NE(outcome.result, LevelReport::Result::Unfinished);
    EXPECT_TRUE(outcome.initialized);
    EXPECT_GT(outcome.playerId, 0);
  }
  std::filesystem::remove_all(folder);
#endif
}

TEST(BackendPlay, LevelsPlayedHeadlessLandInTheServiceAsProgressStepsAndSessions) {
#ifndef BRAKKOR_SERVER_PROGRAM
  GTEST_SKIP() << "brakkor-server is not part of this build";
#else
  BackendEnvironment environment;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brakkor-play-levels-" + std::to_string(::getpid()));
  // Clears anything left under the same name, so the counts below start from an empty database.
  std::filesystem::remove_all(folder);
  // Creates both levels at once: the outer folder for the service and "game" inside it for the
  // player's data.
  std::filesystem::create_directories(folder / "game");
  TestSupport::ServiceProcess service(BRAKKOR_SERVER_PROGRAM, folder.string());
  ASSERT_TRUE(service.Ready()) << service.Error();
  ASSERT_EQ(service.CreateGame(42, "play-key"), 201);
  HeadlessArguments arguments;
  arguments.player = HeadlessArguments::Player::Bot;
  arguments.playerGiven = true;
  arguments.seed = 3;
  arguments.speed = true;
  arguments.server = service.TrackerUrl();
  // Both sessions use this folder, so the second finds what the first one stored.
  arguments.dataDirectory = (folder / "game").string();
  std::vector<LevelReport> reports;
  double played = 0.0;
  {
    HeadlessSession session(arguments);
    reports = session.PlayLevels(3);
    // Read before the session ends, because the session total is compared with it below.
    played = session.platform().Now();
  }
  ASSERT_EQ(reports.size(), 3u);
  double settled = 0.0;
  {
    // The next start sends what the last one left: its last level's step and its last stretch of play.
    HeadlessSession session(arguments);
    // Waits until the game is registered and nothing is left to send: no stored progress, no
    // session data on its way and no uncounted play time. Before that the database could still
    // lack the last level.
    ASSERT_TRUE(session.platform().StepUntil(
        [] {
          return ZelTq::IsInitialized() &&
                 !Engine::Prefs::HasKey(ZelkoTQ::ZelTqPlayerProgress::PlayerProgressKey) &&
                 Engine::Prefs::GetString(ZelkoTQ::ZelTqSessionReporting::SentSessionDataKey, "{}") == "{}" &&
                 Engine::Prefs::GetInt(ZelkoTQ::ZelTqSessionReporting::DurationKey) == 0;
        },
        600, 0.1));
    settled = session.platform().Now();
  }
  const TestSupport::ServiceDatabase database(folder.string());
  // Aggregates without a GROUP BY give one row even when nothing matches. The sum is then null,
  // which fails the comparison with "1".
  const auto gameStart = database.Query(
      "SELECT SUM(step_count), MIN(status), COUNT(*) FROM progress_steps WHERE step_name = 'GameStart'");
  ASSERT_EQ(gameStart.size(), 1u);
  // The sum is 1 although the game was started twice on this data.
  EXPECT_EQ(gameStart[0][0], "1");
  EXPECT_EQ(gameStart[0][1], "1");
  // One step per level played, with its outcome.
  std::map<std::string, int> expected;
  for (const LevelReport& report : reports) {
    std::string name = std::to_string(report.level);
    // Pads the level number to three digits: level 7 gets two zeros and, if won, the key "L007 1".
    // The min keeps the unsigned subtraction from wrapping for numbers longer than three digits.
    name.insert(0, 3 - std::min<size_t>(3, name.size()), '0');
    ++expected["L" + name + (report.result == LevelReport::Result::Won ? " 1" : " 0")];
  }
  std::map<std::string, int> stored;
  for (const auto& row :
       database.Query("SELECT step_name, status, step_count, step_duration FROM progress_steps "
                      "WHERE step_name <> 'GameStart'")) {
    // Adds up the counts, so a step stored in several rows compares equal to one stored in a
    // single row.
    stored[*row[0] + " " + *row[1]] += std::stoi(*row[2]);
    EXPECT_GT(std::stoi(*row[3]), 0);
  }
  EXPECT_EQ(stored, expected);
  // Sessions add up to the time the game was in front: all of the first run, part of the second.
  const auto sessions = database.Query("SELECT SUM(duration) FROM sessions");
  ASSERT_EQ(sessions.size(), 1u);
  // A sum over no sessions is null, so this has to hold before the value is dereferenced.
  ASSERT_TRUE(sessions[0][0]);
  const double total = std::stod(*sessions[0][0]);
  // The margins allow for rounding and for time not yet reported. With 100 seconds played and 5 in
  // the second run, the total must lie between 98 and 106.
  EXPECT_GE(total, played - 2.0);
  EXPECT_LE(total, played + settled + 1.0);
  std::filesystem::remove_all(folder);
#endif
}

}  // namespace
}  // namespace App
