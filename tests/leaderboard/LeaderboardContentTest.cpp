/*
 * Checks how league content is read from JSON and what gets logged when part of it is unusable.
 * Two tests go through Load and the asset directory of a headless platform, the other two hand
 * text straight to FromJson. A log capture is in place before each load, so the messages can be
 * compared with what was kept. The cases share one rule: an unusable league or flag code is
 * dropped with a logged reason while usable ones stay, and a flag container exists even when
 * nothing else could be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "leaderboard/LeaderboardContent.h"

namespace {

using CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardContent;
using CpiTemplate::ZelkoFakeLeaderboard::UI::LeagueData;
using Engine::LogType;

// Keeps the order and any repeats, so a comparison shows which league was dropped and that two
// leagues of one name both stayed.
std::vector<std::string> Names(const LeaderboardContent& content) {
  std::vector<std::string> names;
  for (const LeagueData& league : content.Leagues()) names.push_back(league.LeagueName);
  return names;
}

// A league that passes each check: 40 players and an ordered gain range of 4 to 8.
const char* const kGood =
    R"({"LeagueName": "GOOD", "PlayerCount": 40, "MINProgressAmount": 4, "MAXProgressAmount": 8})";

// The flags part is well formed and has a "row" code, so the leagues alone decide what a case
// logs. The argument is pasted as it is between the brackets: "" gives an empty list, and "7, "
// before kGood gives a list whose first entry is no object.
std::string WithLeagues(const std::string& leagues) {
  return R"({"Flags": {"DefaultFlag": "F/x", "Codes": {"row": "F/row"}}, "Leagues": [)" + leagues + "]}";
}

TEST(LeaderboardContentTest, TheShippedSeriesIsCleanAndRises) {
  Engine::LogCapture log;
  Engine::HeadlessPlatform::Options options;
  options.assetsDirectory = BRAKKOR_ASSETS_DIR;
  // Load takes no directory here, so the platform that holds the assets path has to exist before
  // the call.
  Engine::HeadlessPlatform platform(std::move(options));
  LeaderboardContent content = LeaderboardContent::Load();
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  ASSERT_GE(content.Leagues().size(), 5u);
  for (std::size_t i = 1; i < content.Leagues().size(); ++i) {
    const LeagueData& previous = content.Leagues()[i - 1];
    const LeagueData& league = content.Leagues()[i];
    // The player count must grow strictly from league to league, but the least gain may stay
    // level: 4 after 4 passes, 3 after 4 fails.
    EXPECT_GT(league.PlayerCount, previous.PlayerCount) << league.LeagueName;
    EXPECT_GE(league.MINProgressAmount, previous.MINProgressAmount) << league.LeagueName;
  }
  EXPECT_EQ(content.Flags()->GetFlag("row"), "Flags/row");
  EXPECT_GE(content.Flags()->Flags().Count(), 10);
  EXPECT_FALSE(content.Flags()->DefaultFlag().empty());
}

// The kept leagues must match exactly and in order, while the logged fragment only has to occur
// somewhere in a message of the given type.
struct Broken {
  const char* name;
  std::string text;
  std::vector<std::string> leagues;  // names of the leagues kept
  std::string logged;                // a fragment of the error or warning
  LogType type;
};

TEST(LeaderboardContentTest, BrokenLeaguesAreLeftOutWithAReason) {
  // Error cases lose the faulty league or the whole content; warning cases keep the league. So a
  // gain range of 9 to 8 costs the league, while 6 to 8 in a league of 5 players is kept with a
  // warning. The count 1e12 is whole but does not fit an int, and is refused like 40.5.
  const Broken cases[] = {
      {"not JSON", "{\"Leagues\": [", {}, "is not JSON", LogType::Error},
      {"not an object", "[]", {}, "must be an object of \"Leagues\" and \"Flags\"", LogType::Error},
      {"no league list",
       R"({"Leagues": 3})",
       {},
       "\"Leagues\" must be a list of leagues, got 3",
       LogType::Error},
      {"empty list", WithLeagues(""), {}, "no usable league", LogType::Error},
      {"a league that is no object",
       WithLeagues(std::string("7, ") + kGood),
       {"GOOD"},
       "league 0: a league must be an object, got 7",
       LogType::Error},
      {"missing name",
       WithLeagues(R"({"PlayerCount": 40, "MINProgressAmount": 4, "MAXProgressAmount": 8})"),
       {},
       "LeagueName must be a non-empty text, and is missing",
       LogType::Error},
      {"empty name",
       WithLeagues(
           R"({"LeagueName": "", "PlayerCount": 40, "MINProgressAmount": 4, "MAXProgressAmount": 8})"),
       {},
       "LeagueName must be a non-empty text, got \"\"",
       LogType::Error},
      {"one player",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": 1, "MINProgressAmount": 1, "MAXProgressAmount": 1})"),
       {},
       "league 0 \"A\": PlayerCount must be a whole number of at least 2, got 1",
       LogType::Error},
      {"count as text",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": "40", "MINProgressAmount": 4, "MAXProgressAmount": 8})"),
       {},
       "PlayerCount must be a whole number of at least 2, got \"40\"",
       LogType::Error},
      {"fractional count",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": 40.5, "MINProgressAmount": 4, "MAXProgressAmount": 8})"),
       {},
       "PlayerCount must be a whole number",
       LogType::Error},
      {"count beyond int",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": 1e12, "MINProgressAmount": 4, "MAXProgressAmount": 8})"),
       {},
       "PlayerCount must be a whole number",
       LogType::Error},
      {"no gain",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": 40, "MINProgressAmount": 0, "MAXProgressAmount": 8})"),
       {},
       "MINProgressAmount must be a whole number of at least 1, got 0",
       LogType::Error},
      {"missing maximum",
       WithLeagues(R"({"LeagueName": "A", "PlayerCount": 40, "MINProgressAmount": 4})"),
       {},
       "MAXProgressAmount is missing",
       LogType::Error},
      {"reversed range",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": 40, "MINProgressAmount": 9, "MAXProgressAmount": 8})"),
       {},
       "MAXProgressAmount 8 is below MINProgressAmount 9",
       LogType::Error},
      {"whole league in one level",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": 5, "MINProgressAmount": 6, "MAXProgressAmount": 8})"),
       {"A"},
       "MINProgressAmount 6 crosses the whole league in one level",
       LogType::Warning},
      {"unknown member",
       WithLeagues(
           R"({"LeagueName": "A", "PlayerCount": 40, "MINProgressAmount": 4, "MAXProgressAmount": 8, "Colour": 1, "_note": 2})"),
       {"A"},
       "unknown member \"Colour\" is ignored",
       LogType::Warning},
      {"same name twice",
       WithLeagues(std::string(kGood) + ", " + kGood),
       {"GOOD", "GOOD"},
       "league 1 \"GOOD\": the name is used by an earlier league too",
       LogType::Warning},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    // Constructed anew for each case, so a message from an earlier case can neither satisfy nor
    // spoil the checks below.
    Engine::LogCapture log;
    LeaderboardContent content = LeaderboardContent::FromJson(c.text, "test.json");
    EXPECT_EQ(Names(content), c.leagues);
    bool found = false;
    // Only texts of the expected type are searched, so the right message at the wrong level still
    // fails.
    for (const std::string& line : log.Texts(c.type))
      found = found || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << c.logged;
    // A warning case must log no error at all. Error cases are not held to a count.
    if (c.type == LogType::Warning) {
      EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
    // Holds even for text that is not JSON, so callers can use the container without a null check
    // after a failed load.
    ASSERT_NE(content.Flags(), nullptr);
  }
}

TEST(LeaderboardContentTest, FlagsAreLowerCasedAndBadCodesLeftOut) {
  Engine::LogCapture log;
  LeaderboardContent content = LeaderboardContent::FromJson(
      std::string(R"({"Leagues": [)") + kGood +
          R"(], "Flags": {"DefaultFlag": "F/x", "Codes": {"DE": "F/de", "jp": 5, "": "F/empty", "fr": ""}}})",
      "test.json");
  // Three of the four entries are refused: "jp" has a number for its sprite, one code is empty,
  // and "fr" has an empty sprite name. Only "DE" stays, under its lower-cased key.
  EXPECT_EQ(content.Flags()->Flags().Keys(), (std::vector<std::string>{"de"}));
  EXPECT_EQ(content.Flags()->GetFlag("de"), "F/de");
  EXPECT_EQ(content.Flags()->DefaultFlag(), "F/x");
  EXPECT_EQ(log.Count(LogType::Error), 3u);
  EXPECT_TRUE(log.Contains("code \"jp\" needs a non-empty code and sprite name, got 5"));
  EXPECT_TRUE(log.Contains("no \"row\" code; the player shows the default flag"));

  // The capture is reused, so without clearing it the three errors above would be counted again.
  log.Clear();
  content = LeaderboardContent::FromJson(std::string(R"({"Leagues": [)") + kGood + "]}", "test.json");
  EXPECT_EQ(content.Flags()->Flags().Count(), 0);
  // Leaving Flags out altogether is reported, but not as an error, and gives an empty container.
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  EXPECT_TRUE(log.Contains("Flags is missing"));

  log.Clear();
  content = LeaderboardContent::FromJson(
      std::string(R"({"Leagues": [)") + kGood + R"(], "Flags": {"Codes": []}})", "test.json");
  // A faulty Codes member does not cost the leagues read beside it.
  EXPECT_EQ(Names(content), (std::vector<std::string>{"GOOD"}));
  EXPECT_TRUE(log.Contains("Codes must be an object from country code to sprite name, got []"));
}

TEST(LeaderboardContentTest, AMissingFileGivesNoLeagues) {
  Engine::LogCapture log;
  Engine::HeadlessPlatform::Options options;
  options.assetsDirectory = BRAKKOR_ASSETS_DIR;
  Engine::HeadlessPlatform platform(std::move(options));
  // The assets directory is the same as for the shipped series, so only the file name makes this
  // load fail.
  LeaderboardContent content = LeaderboardContent::Load("no-such-leagues.json");
  EXPECT_TRUE(content.Leagues().empty());
  ASSERT_NE(content.Flags(), nullptr);
  EXPECT_TRUE(log.Contains("no-such-leagues.json: cannot be read"));
}

}  // namespace
