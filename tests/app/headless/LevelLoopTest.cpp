#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "engine/log/LogCapture.h"
#include "game/panels/GameOverPanel.h"
#include "game/profile/PlayerData.h"
#include "game/ui/UpgradeButtonBehaviour.h"
#include "leaderboard/LeaderboardTableElement.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Behaviours::UI::UpgradeButtonBehaviour;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::ZelkoFakeLeaderboard::UI::LeaderboardTableElement;
using CpiTemplate::ZelkoFakeLeaderboard::UI::LeagueData;

HeadlessArguments LoopArguments(HeadlessArguments::Player player, uint32_t seed, int levels) {
  HeadlessArguments arguments;
  arguments.levels = levels;
  arguments.player = player;
  arguments.playerGiven = true;
  arguments.seed = seed;
  arguments.speed = true;
  return arguments;
}

// Higher for a later league, or a better place in the same one.
std::pair<int, int> Rank(const LevelReport& report) {
  return {report.leagueIndex, -report.position};
}

int UpgradeLevel(const LevelReport& report, const std::string& title) {
  if (title == "Length") return report.lengthLevel;
  if (title == "Scale") return report.scaleLevel;
  if (title == "Income") return report.incomeLevel;
  ADD_FAILURE() << "no upgrade titled " << title;
  return 0;
}

int UpgradeLevels(const LevelReport& report) {
  return report.lengthLevel + report.scaleLevel + report.incomeLevel;
}

const std::vector<LeagueData>& Leagues(const HeadlessSession& session) {
  static const std::vector<LeagueData> none;
  const auto* table = session.panels().GameOver
                          ? session.panels().GameOver->LeaderboardTableElement<LeaderboardTableElement>()
                          : nullptr;
  return table ? table->LeagueData() : none;
}

// The profile of a first start: what the first level's report is measured against.
LevelReport FreshProfile() {
  LevelReport fresh;
  fresh.leagueIndex = -1;
  fresh.position = 1;
  return fresh;
}

TEST(LevelLoopTest, TheBotPlaysFiveLevelsInARowEarningKillsAndRewardsBuyingUpgradesAndClimbing) {
  Engine::LogCapture log;
  HeadlessSession session(LoopArguments(HeadlessArguments::Player::Bot, 1, 5));
  ASSERT_TRUE(session.Booted());
  std::vector<std::string> streamed;
  const std::vector<LevelReport> reports =
      session.PlayLevels(5, [&](const LevelReport& report) { streamed.push_back(report.ToJson()); });
  ASSERT_EQ(reports.size(), 5u);
  ASSERT_EQ(streamed.size(), 5u);
  const std::vector<LeagueData>& leagues = Leagues(session);
  ASSERT_GE(leagues.size(), 2u);

  LevelReport previous = FreshProfile();
  int expectedLevel = 1;
  int purchases = 0;
  for (size_t i = 0; i < reports.size(); ++i) {
    const LevelReport& report = reports[i];
    SCOPED_TRACE(report.ToJson());
    EXPECT_EQ(streamed[i], report.ToJson());
    EXPECT_EQ(report.round, static_cast<int>(i) + 1);
    ASSERT_NE(report.result, LevelReport::Result::Unfinished);
    // A won level moves on to the next; a lost one is replayed.
    EXPECT_EQ(report.level, expectedLevel);
    if (report.result == LevelReport::Result::Won) ++expectedLevel;

    // Kills pay 6 coins times the income level the level was played with; the panel adds its reward.
    EXPECT_GT(report.enemiesKilled, 0);
    EXPECT_EQ(report.coinsEarned, report.enemiesKilled * 6 * report.incomeLevel);
    EXPECT_GE(report.reward, 100);
    EXPECT_LE(report.reward, 199);

    // One upgrade at most, bought before the level at the price of the level it had.
    double spent = 0.0;
    if (report.bought.empty()) {
      EXPECT_EQ(UpgradeLevels(report), UpgradeLevels(previous));
    } else {
      ++purchases;
      EXPECT_EQ(UpgradeLevels(report), UpgradeLevels(previous) + 1);
      const int before = UpgradeLevel(previous, report.bought);
      EXPECT_EQ(UpgradeLevel(report, report.bought), before + 1);
      spent = static_cast<double>(UpgradeButtonBehaviour::PriceAfterLevel(before));
    }
    EXPECT_NEAR(report.money,
                previous.money - spent + static_cast<double>(report.coinsEarned) + report.reward, 0.01);
    EXPECT_GT(report.money, previous.money);

    // Every level, won or lost, climbs the league table.
    EXPECT_GT(Rank(report), Rank(previous));
    ASSERT_GE(report.leagueIndex, 0);
    ASSERT_LT(report.leagueIndex, static_cast<int>(leagues.size()));
    EXPECT_EQ(report.league, leagues[static_cast<size_t>(report.leagueIndex)].LeagueName);
    previous = report;
  }
  // No upgrade panel before a first level has been finished; from then on one purchase a level.
  EXPECT_TRUE(reports[0].bought.empty());
  EXPECT_EQ(purchases, 4);
  // The first table promotes a newcomer into the first league at its bottom, then climbs once.
  EXPECT_EQ(reports[0].leagueIndex, 0);
  EXPECT_GE(reports[0].position, leagues[0].PlayerCount - leagues[0].MAXProgressAmount);
  EXPECT_LE(reports[0].position, leagues[0].PlayerCount - leagues[0].MINProgressAmount);

  // The reports are the profile's own values.
  EXPECT_EQ(PlayerData::PlayerLevel(), expectedLevel);
  EXPECT_NEAR(static_cast<double>(PlayerData::Money()), reports.back().money, 1e-6);
  EXPECT_EQ(PlayerData::LeaderboardPosition(), reports.back().position);
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u)
      << testing::PrintToString(log.Texts(Engine::LogType::Error));
}

TEST(LevelLoopTest, AnIdlePlayerReplaysTheLostLevelButClaimsEveryRewardAndClimbsAnyway) {
  Engine::LogCapture log;
  HeadlessSession session(LoopArguments(HeadlessArguments::Player::Idle, 7, 3));
  ASSERT_TRUE(session.Booted());
  const std::vector<LevelReport> reports = session.PlayLevels(3);
  ASSERT_EQ(reports.size(), 3u);
  LevelReport previous = FreshProfile();
  for (const LevelReport& report : reports) {
    SCOPED_TRACE(report.ToJson());
    EXPECT_EQ(report.result, LevelReport::Result::Lost);
    EXPECT_EQ(report.level, 1);
    EXPECT_EQ(report.coinsEarned, 0);
    EXPECT_TRUE(report.bought.empty());  // an idle player buys nothing
    EXPECT_EQ(UpgradeLevels(report), 3);
    EXPECT_GE(report.reward, 100);
    EXPECT_LE(report.reward, 199);
    EXPECT_NEAR(report.money, previous.money + report.reward, 0.01);  // money keeps single precision
    EXPECT_GT(Rank(report), Rank(previous));
    previous = report;
  }
  EXPECT_TRUE(PlayerData::FirstLevelCompleted());
  EXPECT_EQ(PlayerData::PlayerLevel(), 1);
}

TEST(LevelLoopTest, ALevelNotOverWithinTheFrameLimitEndsTheRunUnfinished) {
  Engine::LogCapture log;
  HeadlessArguments arguments = LoopArguments(HeadlessArguments::Player::Bot, 1, 3);
  arguments.frames = 600;  // ten seconds: the first level is still being played
  arguments.framesGiven = true;
  HeadlessSession session(arguments);
  const std::vector<LevelReport> reports = session.PlayLevels(3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].result, LevelReport::Result::Unfinished);
  EXPECT_EQ(reports[0].round, 1);
  EXPECT_EQ(reports[0].reward, 0);
}

TEST(LevelLoopTest, EachLineCarriesTheProfileAfterTheLevel) {
  HeadlessSession session(LoopArguments(HeadlessArguments::Player::Bot, 3, 2));
  const std::vector<LevelReport> reports = session.PlayLevels(2);
  ASSERT_EQ(reports.size(), 2u);
  const auto first = nlohmann::ordered_json::parse(reports[0].ToJson());
  const auto second = nlohmann::ordered_json::parse(reports[1].ToJson());
  // The level's own counts come first, as a single level reports them.
  EXPECT_EQ(second.begin().key(), "level");
  for (const char* key : {"level", "template", "result", "seconds", "enemiesSpawned", "enemiesKilled",
                          "enemiesReachedPlayer", "hits", "coinsEarned"}) {
    EXPECT_TRUE(second.contains(key)) << key;
  }
  EXPECT_TRUE(first["bought"].is_null());
  EXPECT_EQ(second["bought"], reports[1].bought);
  EXPECT_EQ(second["reward"], reports[1].reward);
  EXPECT_TRUE(second["money"].is_number());
  EXPECT_NEAR(second["money"].get<double>(), reports[1].money, 0.005);
  EXPECT_EQ(second["upgrades"], nlohmann::ordered_json({{"Length", reports[1].lengthLevel},
                                                        {"Scale", reports[1].scaleLevel},
                                                        {"Income", reports[1].incomeLevel}}));
  EXPECT_EQ(second["league"], reports[1].league);
  EXPECT_EQ(second["leagueIndex"], reports[1].leagueIndex);
  EXPECT_EQ(second["position"], reports[1].position);
  EXPECT_EQ(second["round"], 2);
  EXPECT_EQ(reports[1].ToJson().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace App
