#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/stats/StatDictionary.h"
#include "leaderboard/LeaderboardLeagueIndicatorElement.h"
#include "tests/leaderboard/LeaderboardTestSupport.h"

namespace LeaderboardTest {
namespace {

using CpiTemplate::ZelkoFakeLeaderboard::DrawInclusive;
using Engine::LogType;

// The two leagues of the worked example.
std::vector<LeagueData> TwoLeagues() {
  return {{"FIRST", 100, 5, 10}, {"SECOND", 80, 4, 8}};
}

class LeagueProgressionTest : public TableFixture {};

struct Opening {
  const char* name;
  std::pair<int, int> profile;  // league index, position before the opening
  int draw;
  std::pair<int, int> shownLeague;  // league index and position shown before the climb
  std::pair<int, int> askedRange;   // [min, max) of the draw
  int gain;
  std::pair<int, int> stored;  // profile after the animation
  bool climbs;                 // the rows animate (else the callback comes at once)
};

TEST_F(LeagueProgressionTest, OpeningsDrawClampPromoteAndStore) {
  const Opening openings[] = {
      {"fresh profile enters the first league", {-1, 1}, 7, {0, 100}, {5, 11}, 7, {0, 93}, true},
      {"gain capped at first place", {0, 4}, 9, {0, 4}, {5, 11}, 3, {0, 1}, true},
      {"second place always gains one", {0, 2}, 5, {0, 2}, {5, 11}, 1, {0, 1}, true},
      {"first place enters the next league", {0, 1}, 6, {1, 80}, {4, 9}, 6, {1, 74}, true},
      {"first place in the last league stays", {1, 1}, 8, {1, 1}, {4, 9}, 0, {1, 1}, false},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.name);
    Build(TwoLeagues());
    SetProfile(o.profile.first, o.profile.second);
    draws.asked.clear();
    draws.Push({o.draw});
    int progressEvents = 0;
    Engine::Connection counting = table->ProgressUpdateCompleted.Subscribe([&] { ++progressEvents; });

    table->UpdateLeaderboard();
    EXPECT_EQ(table->CurrentLeagueDataIndex(), o.shownLeague.first);
    EXPECT_EQ(table->PlayerCurrentPosition(), o.shownLeague.second);
    EXPECT_EQ(table->CurrentLeagueData(), TwoLeagues()[static_cast<std::size_t>(o.shownLeague.first)]);
    EXPECT_EQ(draws.asked, (std::vector<std::pair<int, int>>{o.askedRange}));
    EXPECT_EQ(table->ProgressAmount(), o.gain);
    EXPECT_EQ(frame->ProgressAmount(), o.gain);
    EXPECT_FLOAT_EQ(frame->ReorderingTime(), LeaderboardTableElement::GetMovementTime(o.gain));
    // Before the climb only a promotion is stored, with its place.
    EXPECT_EQ(Profile(), (std::pair<int, int>{o.shownLeague.first, o.shownLeague.second}));

    bool calledAtOnce = false;
    table->PlayUpdateAnimation([&] { calledAtOnce = true; });
    EXPECT_EQ(calledAtOnce, !o.climbs);
    EXPECT_EQ(Profile(), o.stored);
    if (o.climbs) {
      Run(1.0 + frame->ReorderingTime() + 0.05);
      EXPECT_EQ(progressEvents, 1);
      EXPECT_EQ(table->PlayerCurrentPosition(), o.stored.second);
    } else {
      EXPECT_EQ(progressEvents, 0);
    }
    table->Reset();
  }
}

TEST_F(LeagueProgressionTest, MovementTimeRisesFromHalfASecondToTwo) {
  const std::pair<int, float> cases[] = {
      {0, 0.5f}, {1, 0.5f}, {7, 0.5f + 6 * 1.5f / 19}, {20, 2.0f}, {35, 2.0f}};
  for (const auto& [gain, seconds] : cases)
    EXPECT_NEAR(LeaderboardTableElement::GetMovementTime(gain), seconds, 1e-6f);
}

TEST_F(LeagueProgressionTest, DrawsCoverTheRangeWithBothEnds) {
  Engine::RandomGenerator generator(7);
  RandomRange range = [&](int min, int max) { return generator.Range(min, max); };
  std::vector<int> seen(11, 0);
  for (int i = 0; i < 600; ++i) {
    int a = DrawInclusive(range, 5, 10);
    ASSERT_GE(a, 5);
    ASSERT_LE(a, 10);
    ++seen[static_cast<std::size_t>(a)];
  }
  for (int a = 5; a <= 10; ++a) EXPECT_GT(seen[static_cast<std::size_t>(a)], 0) << a;
  EXPECT_EQ(DrawInclusive(range, 3, 3), 3);
  EXPECT_EQ(DrawInclusive(range, INT_MAX, INT_MAX), INT_MAX);
  int reversed = DrawInclusive(range, 9, 4);
  EXPECT_TRUE(reversed >= 4 && reversed <= 9);
}

// Three openings in a league whose range is exactly 3, on the engine's own generator.
TEST_F(LeagueProgressionTest, AFixedRangeGainsExactlyThatMuch) {
  Build({{"ONLY", 20, 3, 3}});
  table->SetRandom({});
  SetProfile(0, 20);
  for (int expected : {17, 14, 11}) {
    table->UpdateLeaderboard();
    EXPECT_EQ(table->ProgressAmount(), 3);
    ASSERT_TRUE(Animate());
    EXPECT_EQ(PlayerData::LeaderboardPosition(), expected);
    table->Reset();
  }
}

// Ranks are the stored place plus the row's offset: a place at the int maximum must not wrap below zero.
TEST_F(LeagueProgressionTest, APlaceAtTheIntMaximumShowsRanksWithinTheIntRange) {
  Build({{"BRONZE", 40, 4, 8}, {"SILVER", 80, 6, 12}});
  SetProfile(1, 2147483647);
  draws.Push({5});
  table->UpdateLeaderboard();
  ASSERT_TRUE(Animate());
  EXPECT_EQ(Profile(), (std::pair<int, int>{1, 2147483642}));
  for (const std::string& row : Rows()) {
    const long long rank = std::stoll(row.substr(1, row.find(' ') - 1));
    EXPECT_GE(rank, 1) << row;
    EXPECT_LE(rank, 2147483647) << row;
  }
}

TEST_F(LeagueProgressionTest, TheCupsAndNameShowTheCurrentLeague) {
  Build({{"BRONZE", 40, 4, 8}, {"SILVER", 80, 6, 12}, {"GOLD", 150, 10, 20}});
  SetProfile(1, 50);
  table->UpdateLeaderboard();
  EXPECT_EQ(table->LeagueIndicatorText()->text(), "SILVER LEAGUE");
  // background, frame, disabled cup, enabled cup
  auto shown = [](const auto& cup) {
    return std::vector<bool>{cup->Background()->Enabled(), cup->OuterFrame()->Enabled(),
                             cup->DisabledCupImage()->Enabled(), cup->EnabledCupImage()->Enabled()};
  };
  const auto& cups = table->LeagueIndicatorElements();
  ASSERT_EQ(cups.size(), 3u);
  EXPECT_EQ(shown(cups[0]), (std::vector<bool>{false, false, false, true}));  // passed
  EXPECT_EQ(shown(cups[1]), (std::vector<bool>{true, true, false, true}));    // current
  EXPECT_EQ(shown(cups[2]), (std::vector<bool>{false, false, true, false}));  // locked
}

TEST_F(LeagueProgressionTest, InitializeEntersTheFirstLeagueOnlyWithoutStoredLeagueState) {
  Build(TwoLeagues());
  table->Initialize();
  EXPECT_EQ(Profile(), (std::pair<int, int>{-1, 1}));  // the booted store holds the stat

  MorStats::PlayerStats::Initialize(std::make_shared<MorStats::StatDictionary>());
  table->Initialize();
  EXPECT_EQ(Profile(), (std::pair<int, int>{0, 100}));
}

// A promotion stores its place with it: a process that dies before the climb is committed restarts in the
// new league instead of being promoted once more (which would skip the whole league).
TEST_F(LeagueProgressionTest, APromotionSurvivesACrashBeforeTheClimb) {
  Build(TwoLeagues());
  SetProfile(0, 1);
  ASSERT_TRUE(MorStats::PlayerStats::SaveDirtyStats());
  table->UpdateLeaderboard();
  ASSERT_TRUE(MorStats::PlayerStats::SaveDirtyStats());  // a periodic save after the promotion
  Restart();                                             // ...and the process dies before the animation

  EXPECT_EQ(Profile(), (std::pair<int, int>{1, 80}));
  Build(TwoLeagues());
  draws.Push({4});
  table->UpdateLeaderboard();
  EXPECT_EQ(table->CurrentLeagueDataIndex(), 1);
  EXPECT_EQ(table->PlayerCurrentPosition(), 80);
  ASSERT_TRUE(Animate());
  EXPECT_EQ(Profile(), (std::pair<int, int>{1, 76}));
}

struct OutOfRange {
  const char* name;
  std::pair<int, int> profile;
  int shownLeague;
  int shownPosition;
  bool climbs;
};

// A stored index beyond the series (set through the debug options, or left by a longer series) is brought
// back to the last league, and the panel carries on.
TEST_F(LeagueProgressionTest, AnIndexBeyondTheSeriesIsClampedIntoIt) {
  const OutOfRange cases[] = {
      {"in the middle of a missing league", {5, 30}, 1, 30, true},
      {"first place of a missing league", {7, 1}, 1, 1, false},
  };
  for (const OutOfRange& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Build(TwoLeagues());
    SetProfile(c.profile.first, c.profile.second);
    table->UpdateLeaderboard();
    EXPECT_TRUE(
        log.Contains("stored league index " + std::to_string(c.profile.first) + " is outside the 2 leagues"));
    EXPECT_EQ(table->CurrentLeagueDataIndex(), c.shownLeague);
    EXPECT_EQ(table->PlayerCurrentPosition(), c.shownPosition);
    EXPECT_EQ(PlayerData::LeaderboardLeagueIndex(), 1);
    EXPECT_EQ(table->LeagueIndicatorText()->text(), "SECOND LEAGUE");
    bool done = false;
    table->PlayUpdateAnimation([&] { done = true; });
    EXPECT_EQ(done, !c.climbs);
    Run(3.0);
    EXPECT_TRUE(done);
    table->Reset();
  }
}

TEST_F(LeagueProgressionTest, WithoutLeaguesTheTableStandsAsideAndCallsBack) {
  Build({});
  SetProfile(0, 12);
  EXPECT_FALSE(table->HasLeagues());
  table->Initialize();
  for (int opening = 0; opening < 2; ++opening) {
    table->UpdateLeaderboard();
    bool done = false;
    table->PlayUpdateAnimation([&] { done = true; });
    EXPECT_TRUE(done);
    table->Reset();
  }
  EXPECT_EQ(Profile(), (std::pair<int, int>{0, 12}));
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("no leagues"));
}

// Closing the panel mid-climb stops it: no late callback, no late event, and the next opening runs normally.
TEST_F(LeagueProgressionTest, AResetMidClimbStopsItCleanly) {
  Build(TwoLeagues());
  SetProfile(0, 50);
  draws.Push({5, 6});
  int progressEvents = 0;
  Engine::Connection counting = table->ProgressUpdateCompleted.Subscribe([&] { ++progressEvents; });
  table->UpdateLeaderboard();
  bool lateCallback = false;
  table->PlayUpdateAnimation([&] { lateCallback = true; });
  Run(0.8);
  table->Reset();
  Run(3.0);
  EXPECT_FALSE(lateCallback);
  EXPECT_EQ(progressEvents, 0);
  EXPECT_EQ(RowHeights(), (std::vector<float>{111.0f, 55.5f, 0.0f, -55.5f, -111.0f}));
  EXPECT_EQ(PlayerData::LeaderboardPosition(), 45);

  table->UpdateLeaderboard();
  ASSERT_TRUE(Animate());
  EXPECT_EQ(progressEvents, 1);
  EXPECT_EQ(PlayerData::LeaderboardPosition(), 39);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"#37", "#38", "#39 YOU", "#40", "#41"}));
}

// The shipped series, played from a fresh profile on the engine's generator: every opening climbs within its
// league's range, each first place leads into the next league at its bottom, and the last first place holds.
TEST_F(LeagueProgressionTest, AFreshProfileClimbsTheShippedSeriesToTheTop) {
  LeaderboardContent content = LeaderboardContent::Load();
  ASSERT_GE(content.Leagues().size(), 5u);
  table = &LeaderboardTableTemplate::Build(platform->scene(), nullptr, content);
  frame = table->CompetitorsFrame();
  Engine::RandomGenerator generator(2024);
  table->SetRandom([&](int min, int max) { return generator.Range(min, max); });
  const int last = static_cast<int>(content.Leagues().size()) - 1;

  int openings = 0;
  int league = -1;
  while (!(PlayerData::LeaderboardLeagueIndex() == last && PlayerData::LeaderboardPosition() == 1)) {
    ASSERT_LT(++openings, 1000);
    const auto [indexBefore, positionBefore] = Profile();
    table->UpdateLeaderboard();
    if (positionBefore == 1) {
      ASSERT_EQ(table->CurrentLeagueDataIndex(), indexBefore + 1);
      ASSERT_EQ(table->PlayerCurrentPosition(),
                content.Leagues()[static_cast<std::size_t>(indexBefore + 1)].PlayerCount);
    }
    league = table->CurrentLeagueDataIndex();
    const LeagueData& data = content.Leagues()[static_cast<std::size_t>(league)];
    const int shown = table->PlayerCurrentPosition();
    const int gain = table->ProgressAmount();
    ASSERT_TRUE(gain == shown - 1 || (gain >= data.MINProgressAmount && gain <= data.MAXProgressAmount));
    ASSERT_TRUE(Animate());
    ASSERT_EQ(Profile(), (std::pair<int, int>{league, shown - gain}));
    // The finished table reads consecutive ranks around the player.
    std::vector<float> heights = RowHeights();
    std::vector<std::string> rows = Rows();
    const int playerSlot = frame->PlayerArrayPosition();
    for (std::size_t i = 0; i < heights.size(); ++i) {
      ASSERT_NEAR(heights[i], 111.0f - 55.5f * i, 1e-3f);
      const int rank = shown - gain + static_cast<int>(i) - playerSlot;
      ASSERT_EQ(rows[i].substr(0, rows[i].find(' ')), rank >= 1 ? "#" + std::to_string(rank) : "-")
          << rows[i];
    }
    table->Reset();
  }
  EXPECT_EQ(league, last);
  EXPECT_GT(openings, 40);

  for (int again = 0; again < 2; ++again) {
    table->UpdateLeaderboard();
    bool done = false;
    table->PlayUpdateAnimation([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(Profile(), (std::pair<int, int>{last, 1}));
    table->Reset();
  }
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace LeaderboardTest
