/*
 * Checks which names and flags the leaderboard database hands out for the player and for
 * competitors. Flags come from a shared container that lower-cases codes and falls back to a
 * default sprite. Names and flag codes are drawn through two separate generators, one set on the
 * database and one on the container, which the tests replace to fix each draw and see the range
 * asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "leaderboard/CountryFlagsContainer.h"
#include "leaderboard/LeaderboardDatabase.h"
#include "tests/leaderboard/LeaderboardTestSupport.h"

namespace LeaderboardTest {
namespace {

using CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardDatabase;
using Engine::LogType;

class LeaderboardDatabaseTest : public ::testing::Test {
 protected:
  // The scene owns the component, so the returned reference is valid only while the platform
  // lives. A null container is allowed.
  LeaderboardDatabase& MakeDatabase(std::shared_ptr<CountryFlagsContainer> flags) {
    auto& database = platform.scene().CreateGameObject("Database").AddComponent<LeaderboardDatabase>();
    database.SetCountryFlagsContainer(std::move(flags));
    return database;
  }

  // Declared before the platform and therefore destroyed after it, so the capture is still there
  // during the platform's teardown.
  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
};

TEST_F(LeaderboardDatabaseTest, FlagsAreLookedUpLowerCasedWithTheDefaultForTheRest) {
  auto flags = TestFlags();
  const std::pair<const char*, const char*> cases[] = {{"de", "Flags/de"},
                                                       {"DE", "Flags/de"},
                                                       {"Row", "Flags/row"},
                                                       {"xx", "Flags/unknown"},
                                                       {"", "Flags/unknown"}};
  for (const auto& [code, sprite] : cases) EXPECT_EQ(flags->GetFlag(code), sprite) << code;
  // The full list is compared: only the empty code logs an error, while the unknown "xx" falls
  // back to the default without one.
  EXPECT_EQ(log.Texts(LogType::Error), (std::vector<std::string>{"Country Code is NULL or EMPTY!!!"}));
}

TEST_F(LeaderboardDatabaseTest, CompetitorsGetDrawnNamesAndFlagsThePlayerItsOwn) {
  auto flags = TestFlags();
  int nextCode = 0;
  // The upper end is exclusive: three codes give [0, 3), so 2 is the last valid draw.
  flags->SetRandom([&](int min, int max) {
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 3);
    return nextCode;
  });
  LeaderboardDatabase& database = MakeDatabase(flags);
  std::vector<std::pair<int, int>> asked;
  int nextName = 0;
  database.SetRandom([&](int min, int max) {
    asked.emplace_back(min, max);
    return nextName;
  });

  EXPECT_EQ(database.GetName(true), "YOU");
  EXPECT_EQ(database.GetFlag(true), "Flags/row");
  // The player's name and flag are fixed, so neither call may draw from the database's generator.
  EXPECT_TRUE(asked.empty());
  const std::pair<int, const char*> names[] = {{0, "Luke"}, {3, "Annabel"}, {19, "Christine"}};
  for (const auto& [draw, name] : names) {
    nextName = draw;
    EXPECT_EQ(database.GetName(false), name);
  }
  // One draw per name, each over the whole pool of 20, which makes 19 ("Christine") the last
  // entry.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>(3, {0, 20})));
  // The draw is an index into de, jp, row. A competitor can therefore get the player's own "row"
  // flag.
  const std::pair<int, const char*> codes[] = {{0, "Flags/de"}, {1, "Flags/jp"}, {2, "Flags/row"}};
  for (const auto& [draw, sprite] : codes) {
    nextCode = draw;
    EXPECT_EQ(database.GetFlag(false), sprite);
  }
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// An empty flag set has no code to draw: competitors show the default flag instead of failing.
TEST_F(LeaderboardDatabaseTest, AnEmptyFlagSetGivesTheDefaultFlag) {
  auto flags = std::make_shared<CountryFlagsContainer>();
  flags->SetDefaultFlag("Flags/unknown");
  EXPECT_EQ(flags->GetRandomCountryCode(), "");
  LeaderboardDatabase& database = MakeDatabase(flags);
  EXPECT_EQ(database.GetFlag(false), "Flags/unknown");
  EXPECT_EQ(database.GetFlag(true), "Flags/unknown");
  // Without a container there is no default sprite to fall back on, so the result is empty.
  EXPECT_EQ(MakeDatabase(nullptr).GetFlag(false), "");
  // Looking up an empty code logs an error, as the first test shows, yet a competitor's flag from
  // an empty set must not cause one.
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace LeaderboardTest
