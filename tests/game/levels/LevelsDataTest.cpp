/*
 * Checks the level list from three sides: picking a level for a player level, reading levels.json,
 * and the content that ships with the game. The JSON tests feed text to LevelsData::FromJson and
 * then inspect both the returned list and the captured log, because a refused level shows up as an
 * error and a doubtful value as a warning. A null result means that no usable level was left.
 * Tests that go through Load bind their own resource store and put the previous one back, since
 * the binding is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "game/levels/LevelsData.h"
#include "tests/game/support/LevelsTestSupport.h"

namespace LevelsTest {
namespace {

using Engine::LogType;

// ---- Picking a level.

TEST(LevelIndexTest, IsTheLevelNumberMinusOneModuloTheCountAndNeverNegative) {
  // The index is (playerLevel - 1) modulo count, with a negative remainder lifted by count: level
  // 0 of 3 gives -1 and so 2. INT_MIN needs arithmetic wider than int, because -2147483649 is
  // divisible by 3 and gives 0, while a subtraction wrapping to INT_MAX would give 1. A count of
  // zero or less has no valid index and yields -1.
  struct Case {
    int playerLevel, count, index;
  };
  const Case cases[] = {{1, 3, 0},  {3, 3, 2},  {4, 3, 0},  {7, 5, 1},       {0, 3, 2},
                        {-1, 3, 1}, {-2, 3, 0}, {-3, 3, 2}, {INT_MIN, 3, 0}, {INT_MAX, 3, 0},
                        {1, 1, 0},  {5, 0, -1}, {5, -2, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelsData::LevelIndex(c.playerLevel, c.count), c.index) << c.playerLevel << " mod " << c.count;
  }
}

class LevelsDataTest : public LevelsFixture {
 protected:
  // Gives the three levels different shapes, so that a shape is enough to tell which level was
  // picked.
  static std::shared_ptr<const LevelsData> ThreeLevels() {
    std::vector<LevelData> levels(3);
    levels[0].SetPlatformType(PlatformType::Circle);
    levels[1].SetPlatformType(PlatformType::Square);
    levels[2].SetPlatformType(PlatformType::Triangle);
    return std::make_shared<const LevelsData>(std::move(levels));
  }
};

TEST_F(LevelsDataTest, TheCurrentLevelFollowsThePlayerLevelAndWrapsAround) {
  auto levels = ThreeLevels();
  const PlatformType expected[] = {PlatformType::Circle, PlatformType::Square, PlatformType::Triangle,
                                   PlatformType::Circle, PlatformType::Square};
  for (int level = 1; level <= 5; ++level) {
    PlayerData::SetPlayerLevel(level);
    ASSERT_NE(levels->GetCurrentLevelData(), nullptr);
    EXPECT_EQ(levels->GetCurrentLevelData()->PlatformType(), expected[level - 1]) << "player level " << level;
  }
  // The result points into the list itself and is not a copy. Level 0 maps to -1 and lands on
  // index 2; level -5 maps to -6, a multiple of 3, and lands on index 0.
  EXPECT_EQ(levels->GetLevelData(0), &levels->Levels()[2]);
  EXPECT_EQ(levels->GetLevelData(-5), &levels->Levels()[0]);
}

TEST_F(LevelsDataTest, AnEmptyListGivesNoLevelAndAnError) {
  // A default-constructed list holds no level, so callers have to be ready for a null pointer
  // here.
  LevelsData empty;
  EXPECT_EQ(empty.GetCurrentLevelData(), nullptr);
  EXPECT_TRUE(log.Contains("there are no levels"));
}

TEST_F(LevelsDataTest, EnemyIncomeIsComputedInSinglePrecision) {
  struct Case {
    int incomeLevel;
    int expected[6];
  };
  // The expected numbers match (d + 1) * (5 + income / 3), cut down to a whole number. Income 1
  // and difficulty 4 give 5 * 5.33 = 26.67, hence 26; income 15 gives an even 10 per step.
  const Case cases[] = {{1, {5, 10, 16, 21, 26, 32}}, {15, {10, 20, 30, 40, 50, 60}}};
  for (const Case& c : cases) {
    PlayerData::SetCurrentIncomeLevel(c.incomeLevel);
    for (int d = 0; d < 6; ++d) {
      EXPECT_EQ(LevelData::GetEnemyIncome(d), c.expected[d])
          << "income " << c.incomeLevel << ", difficulty " << d;
      // The overload taking the enum has to agree with the one taking an int.
      EXPECT_EQ(LevelData::GetEnemyIncome(static_cast<Difficulty>(d)), c.expected[d]);
    }
  }
  PlayerData::SetCurrentIncomeLevel(16);
  // Three times 10.33 is exactly 31, so a product rounded slightly too low would be cut to 30.
  EXPECT_EQ(LevelData::GetEnemyIncome(2), 31);
  // A result too large for an int stops at INT_MAX and does not wrap around.
  EXPECT_EQ(LevelData::GetEnemyIncome(INT_MAX), INT_MAX);
}

TEST(LevelDataTest, HealthAndWavePeriodBelowOneCountAsOne) {
  LevelData level;
  // The limit of 1 is seen through the getters, so a value of 0 or less set by code or data cannot
  // reach their callers.
  for (int value : {0, -4, INT_MIN}) {
    level.SetPlayerHealth(value);
    level.SetRandomizeInitialWaveAmount(value);
    EXPECT_EQ(level.PlayerHealth(), 1);
    EXPECT_EQ(level.RandomizeInitialWaveAmount(), 1);
  }
  level.SetPlayerHealth(7);
  level.SetRandomizeInitialWaveAmount(3);
  EXPECT_EQ(level.PlayerHealth(), 7);
  EXPECT_EQ(level.RandomizeInitialWaveAmount(), 3);
  // A level that was given no spawn index starts at 1, not 0.
  EXPECT_EQ(LevelData().SpawnIndex(), 1);
}

// ---- Reading levels.json.

constexpr const char* kGood = R"({
  "_note": "comments are keys starting with an underscore",
  "WavePatterns": { "Cross": { "SpawnIndexes": [0, 8, 16, 24], "DelayAfterwards": 6 } },
  "LevelData": [
    { "Name": "First", "Difficulty": 0, "PlatformType": 2, "PlayerHealth": 4,
      "Waves": ["Cross", { "SpawnIndexes": [3, 3], "DelayAfterwards": 2 }, "Cross"],
      "Sky": { "Top": "#FF0000", "Bottom": "#0000FF" } },
    { "Name": "Second", "Difficulty": "DarkSouls", "PlatformType": "Triangle", "PlayerHealth": 6,
      "Waves": [{ "SpawnIndexes": [] }],
      "RandomizeTheGivenWaves": true, "RandomWaveAmount": 5,
      "RandomizeInitialIndexPerWave": true, "RandomizeInitialWaveAmount": 2,
      "ConstantInitialSpawnIndex": true, "SpawnIndex": 7 }
  ]
})";

TEST_F(LevelsDataTest, ReadsEveryMemberNamedPatternsAndTheTemplateList) {
  auto levels = LevelsData::FromJson(kGood);
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->Count(), 2);
  EXPECT_EQ(levels->LevelList(), (std::vector<std::string>{"First", "Second"}));

  // The first level leaves out the optional members, so the values checked for it further down are
  // the defaults. It also mixes both ways of writing a wave: "Cross" is looked up in WavePatterns,
  // the middle one is written in place.
  const LevelData& first = levels->Levels()[0];
  EXPECT_EQ(first.Difficulty(), Difficulty::My90YearOldGrandmaCanPlayIt);
  EXPECT_EQ(first.PlatformType(), PlatformType::Hexagon);
  EXPECT_EQ(first.PlayerHealth(), 4);
  ASSERT_EQ(first.Waves().size(), 3u);
  EXPECT_EQ(first.Waves()[0].SpawnIndexes(), (std::vector<int>{0, 8, 16, 24}));
  EXPECT_EQ(first.Waves()[0].DelayAfterwards(), 6);
  EXPECT_EQ(first.Waves()[1].SpawnIndexes(), (std::vector<int>{3, 3}));
  EXPECT_EQ(first.Waves()[1].DelayAfterwards(), 2);
  EXPECT_FALSE(first.RandomizeTheGivenWaves());
  EXPECT_FALSE(first.RandomizeInitialIndexPerWave());
  EXPECT_FALSE(first.ConstantInitialSpawnIndex());
  EXPECT_EQ(first.RandomizeInitialWaveAmount(), 1);
  EXPECT_EQ(first.SpawnIndex(), 1);
  // Templates and Levels share their indexes, so entry 0 here is the sky of Levels()[0].
  ASSERT_TRUE(levels->Templates()[0].Sky.has_value());
  EXPECT_EQ(levels->Templates()[0].Sky->top, Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  // The file gives Top and Bottom but no horizon colour, and a part left out is taken from the
  // default sky.
  EXPECT_EQ(levels->Templates()[0].Sky->horizon, Engine::RenderSettings::DefaultSky().horizon);

  const LevelData& second = levels->Levels()[1];
  EXPECT_EQ(second.Difficulty(), Difficulty::DarkSouls);
  EXPECT_EQ(second.PlatformType(), PlatformType::Triangle);
  EXPECT_TRUE(second.RandomizeTheGivenWaves());
  EXPECT_EQ(second.RandomWaveAmount(), 5);
  EXPECT_TRUE(second.RandomizeInitialIndexPerWave());
  EXPECT_EQ(second.RandomizeInitialWaveAmount(), 2);
  EXPECT_TRUE(second.ConstantInitialSpawnIndex());
  EXPECT_EQ(second.SpawnIndex(), 7);
  // A wave without DelayAfterwards gets a delay of 0.
  EXPECT_EQ(second.Waves()[0].DelayAfterwards(), 0);
  EXPECT_FALSE(levels->Templates()[1].Sky.has_value());

  EXPECT_EQ(log.Count(LogType::Error), 0u);
  // The second level's only wave spawns no one.
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  // Messages count levels from 1, so "level 2" is Levels()[1]. As this is the one warning, the
  // "_note" member was passed over silently, unlike other unknown members.
  EXPECT_TRUE(log.Contains("level 2 \"Second\": no wave spawns an enemy"));
}

// A file of one level: a valid level with `patch` merged over it (a null member removes it).
std::string OneLevel(const std::string& patch = "{}") {
  nlohmann::json level = {{"Name", "L"},
                          {"Difficulty", 1},
                          {"PlatformType", 0},
                          {"PlayerHealth", 3},
                          {"Waves", nlohmann::json::array()}};
  // A merge patch removes a member set to null and merges nested objects, but replaces arrays as a
  // whole. That is why {"Difficulty": null} ends in "is missing", while a null inside the Waves
  // array survives and is reported as "got null".
  level.merge_patch(nlohmann::json::parse(patch));
  nlohmann::json file = nlohmann::json::object();
  // The explicit array call keeps the single level wrapped in a list, which the reader insists on.
  file["LevelData"] = nlohmann::json::array({level});
  return file.dump();
}

TEST_F(LevelsDataTest, BrokenInputIsRefusedWithAClearErrorAndNeverThrows) {
  // Serves the cases in which a good level has to survive next to something broken.
  const std::string valid =
      R"({"Name": "Ok", "Difficulty": 0, "PlatformType": 0, "PlayerHealth": 3, "Waves": []})";
  struct Case {
    std::string text;
    std::string error;  // a fragment of the error line
    int levels;         // what is left; 0: nothing is loaded
  };
  // The cases move from the text as a whole to the file's outline, then to single members and
  // waves. Difficulty and PlatformType are held to their ranges, whole numbers must be real JSON
  // integers that fit an int (3000000000 does not), and a repeated name drops the later level. A
  // broken pattern costs the level that uses it, while a malformed WavePatterns costs nothing if
  // no level needs a pattern.
  const std::vector<Case> cases = {
      {"", "not valid JSON", 0},
      {"{\"LevelData\": [", "not valid JSON", 0},
      {"[]", "must be an object with a \"LevelData\" list", 0},
      {"{}", "\"LevelData\" must be a list of levels", 0},
      {"{\"LevelData\": {}}", "\"LevelData\" must be a list of levels", 0},
      {"{\"LevelData\": []}", "no usable level", 0},
      {"{\"LevelData\": [7]}", "level 1: a level must be an object, got 7", 0},
      {"{\"LevelData\": [{}]}", "level 1: Name is missing", 0},
      {R"({"LevelData": [{"Name": "a/b", "Difficulty": 0, "PlatformType": 0, "PlayerHealth": 1, "Waves": []}]})",
       "Name must be letters, digits", 0},
      {R"({"LevelData": [)" + valid + "," + valid + "]}", "level 2 \"Ok\": Name is already used", 1},
      {OneLevel(R"({"Difficulty": 6})"), "Difficulty must be 0 to 5", 0},
      {OneLevel(R"({"Difficulty": "Hardest"})"),
       "Difficulty must be 0 to 5 or one of My90YearOldGrandmaCanPlayIt", 0},
      {OneLevel(R"({"Difficulty": null})"), "Difficulty is missing", 0},
      {OneLevel(R"({"PlatformType": 4})"), "PlatformType must be 0 to 3", 0},
      {OneLevel(R"({"PlatformType": -1})"), "PlatformType must be 0 to 3", 0},
      {OneLevel(R"({"PlayerHealth": "3"})"), "PlayerHealth must be a whole number, got \"3\"", 0},
      {OneLevel(R"({"PlayerHealth": 2.5})"), "PlayerHealth must be a whole number, got 2.5", 0},
      {OneLevel(R"({"PlayerHealth": 3000000000})"), "PlayerHealth must be a whole number", 0},
      {OneLevel(R"({"PlayerHealth": null})"), "PlayerHealth is missing", 0},
      {OneLevel(R"({"Waves": null})"), "Waves is missing", 0},
      {OneLevel(R"({"Waves": {}})"), "Waves must be a list of waves", 0},
      {OneLevel(R"({"Waves": ["Nope"]})"), "wave 1 names no wave pattern: \"Nope\"", 0},
      {OneLevel(R"({"Waves": [5]})"), "a wave must be an object or the name of a wave pattern", 0},
      {OneLevel(R"({"Waves": [{}]})"), "SpawnIndexes is missing", 0},
      {OneLevel(R"({"Waves": [{"SpawnIndexes": 3}]})"), "SpawnIndexes must be a list of whole numbers", 0},
      {OneLevel(R"({"Waves": [{"SpawnIndexes": [1, "x"]}]})"), "SpawnIndexes must hold whole numbers", 0},
      {OneLevel(R"({"Waves": [{"SpawnIndexes": [1], "DelayAfterwards": null}]})"),
       "DelayAfterwards must be a whole number, got null", 0},
      {OneLevel(R"({"RandomizeTheGivenWaves": 1})"), "RandomizeTheGivenWaves must be true or false", 0},
      {OneLevel(R"({"SpawnIndex": []})"), "SpawnIndex must be a whole number", 0},
      // A broken level is skipped, the good ones stay.
      {R"({"LevelData": [)" + valid + R"(, {"Name": "Bad"}]})", "level 2 \"Bad\": Difficulty is missing", 1},
      {R"({"WavePatterns": {"W": {"SpawnIndexes": "no"}}, "LevelData": [{"Name": "A", "Difficulty": 0,
          "PlatformType": 0, "PlayerHealth": 1, "Waves": ["W"]}]})",
       "wave 1 uses the broken wave pattern \"W\"", 0},
      {R"({"WavePatterns": [], "LevelData": [)" + valid + "]}", "WavePatterns must be an object", 1},
  };
  for (const Case& c : cases) {
    // The log is emptied for each case, or an error from an earlier one could satisfy the checks
    // below.
    log.Clear();
    std::shared_ptr<const LevelsData> levels;
    ASSERT_NO_THROW(levels = LevelsData::FromJson(c.text, "levels.json")) << c.text;
    // With no level left the result is a null pointer, not an empty list. The second argument of
    // FromJson names the source and becomes the prefix of the error line.
    if (c.levels == 0) {
      EXPECT_EQ(levels, nullptr) << c.text;
      EXPECT_TRUE(log.Contains("levels.json: ")) << c.text;
    } else {
      ASSERT_NE(levels, nullptr) << c.text;
      EXPECT_EQ(levels->Count(), c.levels) << c.text;
    }
    EXPECT_TRUE(log.Contains(c.error)) << "expected \"" << c.error << "\" for " << c.text;
    // An error is due even when a level survives, so a skipped level does not go unnoticed.
    EXPECT_GE(log.Count(LogType::Error), 1u) << c.text;
  }
}

TEST_F(LevelsDataTest, DoubtfulValuesAreKeptWithAWarning) {
  // Each pair is a patch and the warning it must cause; an empty text stands for no warning. Most
  // patches bring a wave with one enemy, because the empty Waves list in OneLevel would cause the
  // "no wave spawns an enemy" warning by itself. RandomizeTheGivenWaves without RandomWaveAmount
  // causes it too, as no wave is drawn.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"Waves": [{"SpawnIndexes": [1]}]})", ""},
      {R"({"PlayerHealth": 0, "Waves": [{"SpawnIndexes": [1]}]})",
       "PlayerHealth 0 is below 1; it is treated as 1"},
      {R"({"RandomizeInitialWaveAmount": 0, "Waves": [{"SpawnIndexes": [1]}]})",
       "RandomizeInitialWaveAmount 0 is below 1; it is treated as 1"},
      {R"({"RandomWaveAmount": -1, "Waves": [{"SpawnIndexes": [1]}]})", "RandomWaveAmount -1 is negative"},
      {R"({"SpawnIndex": 40, "Waves": [{"SpawnIndexes": [1]}]})", "SpawnIndex 40 is outside 0 to 31"},
      {R"({"Waves": [{"SpawnIndexes": [32]}]})",
       "spawn index 32 is outside 0 to 31; it spawns at the path's end"},
      {R"({"Waves": [{"SpawnIndexes": [-1]}]})",
       "spawn index -1 is outside 0 to 31; it spawns at the path's start"},
      {R"({"Waves": [{"SpawnIndexes": [1], "DelayAfterwards": -2}]})", "DelayAfterwards -2 is negative"},
      {R"({"Colour": 3, "Waves": [{"SpawnIndexes": [1]}]})", "unknown member \"Colour\" is ignored"},
      {R"({"Waves": []})", "no wave spawns an enemy"},
      {R"({"RandomizeTheGivenWaves": true, "Waves": [{"SpawnIndexes": [1]}]})", "no wave spawns an enemy"},
      {R"({"Sky": {"Top": "blue-ish"}, "Waves": [{"SpawnIndexes": [1]}]})", "Sky.Top must be a colour"},
  };
  for (const auto& [patch, warning] : cases) {
    log.Clear();
    auto levels = LevelsData::FromJson(OneLevel(patch));
    ASSERT_NE(levels, nullptr) << patch;
    EXPECT_EQ(levels->Count(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0u) << patch;
    if (warning.empty()) {
      // Guards against a reader that warns about sound levels, which the Contains check could not
      // reveal.
      EXPECT_EQ(log.Count(LogType::Warning), 0u) << patch;
    } else {
      EXPECT_TRUE(log.Contains(warning)) << "expected \"" << warning << "\" for " << patch;
    }
  }
  // Values below 1 get through the reader with a warning, and the getters then report them as 1.
  auto levels = LevelsData::FromJson(OneLevel(R"({"PlayerHealth": -2, "RandomizeInitialWaveAmount": -3})"));
  EXPECT_EQ(levels->Levels()[0].PlayerHealth(), 1);
  EXPECT_EQ(levels->Levels()[0].RandomizeInitialWaveAmount(), 1);
}

TEST_F(LevelsDataTest, LoadReadsThroughTheResourcesAndReportsAMissingFile) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/brakkor-levels-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  Engine::ResourceStore store(dir);
  // Remembers the store bound so far, so that it can be restored before the local one goes out of
  // scope.
  Engine::ResourceStore* previous = Engine::Resources::Bound();
  Engine::Resources::Bind(&store);

  EXPECT_EQ(LevelsData::Load(), nullptr);
  EXPECT_TRUE(log.Contains("levels.json: the level data cannot be read"));

  { std::ofstream(dir + "/levels.json") << kGood; }
  // The stream in the line above is a temporary, closed at the end of its statement, so the text
  // is in the file before Load reads it.
  auto levels = LevelsData::Load();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->Count(), 2);

  { std::ofstream(dir + "/levels.json") << "{\"LevelData\": [1, 2"; }
  // The same path now holds cut-off JSON. A null result shows that Load read the file again and
  // did not hand back the list from the previous call.
  EXPECT_EQ(LevelsData::Load(), nullptr);

  Engine::Resources::Bind(previous);
  // The file has to go first, because remove deletes a directory only when it is empty.
  std::remove((dir + "/levels.json").c_str());
  std::remove(dir.c_str());
}

// ---- The shipped content.

std::string AssetsDirectory() {
  // The environment variable wins over the directory fixed at build time, so the tests can run
  // against another copy of the assets.
  if (const char* env = std::getenv("BRAKKOR_ASSETS_DIR")) return env;
  return BRAKKOR_ASSETS_DIR;
}

// Gives the smallest number of enemies a level can send. With random waves the worst draw picks
// the smallest wave each time, so waves of 4 and 2 enemies with 5 draws give 2 * 5 = 10. Otherwise
// the given waves are added up: the first level in kGood has 4 + 2 + 4 = 10.
int EnemiesAtLeast(const LevelData& level) {
  if (level.RandomizeTheGivenWaves()) {
    size_t smallest = SIZE_MAX;
    for (const WavePattern& wave : level.Waves()) smallest = std::min(smallest, wave.SpawnIndexes().size());
    // Without waves, smallest still holds SIZE_MAX; the test for an empty list comes first, so
    // that value is not converted. A negative draw count is taken as 0.
    return level.Waves().empty() ? 0 : static_cast<int>(smallest) * std::max(0, level.RandomWaveAmount());
  }
  int total = 0;
  for (const WavePattern& wave : level.Waves()) total += static_cast<int>(wave.SpawnIndexes().size());
  return total;
}

TEST_F(LevelsDataTest, TheShippedLevelsLoadCleanlyAndRiseThroughEveryDifficultyAndShape) {
  Engine::ResourceStore store(AssetsDirectory());
  Engine::ResourceStore* previous = Engine::Resources::Bound();
  Engine::Resources::Bind(&store);
  auto levels = LevelsData::Load();
  // The previous store returns before the first assertion, so a failing ASSERT cannot leave the
  // shared binding pointing at the local store.
  Engine::Resources::Bind(previous);

  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  EXPECT_EQ(log.Count(LogType::Warning), 0u);
  ASSERT_GE(levels->Count(), 15);
  const std::vector<std::string> list = levels->LevelList();
  ASSERT_EQ(list.size(), static_cast<size_t>(levels->Count()));

  std::set<Difficulty> difficulties;
  std::set<PlatformType> shapes;
  std::set<std::string> names;
  bool randomWaves = false, perWaveOffset = false, constantOffset = false, period = false;
  for (int i = 0; i < levels->Count(); ++i) {
    const LevelData& level = levels->Levels()[static_cast<size_t>(i)];
    const std::string& name = list[static_cast<size_t>(i)];
    difficulties.insert(level.Difficulty());
    shapes.insert(level.PlatformType());
    names.insert(name);
    // Neighbouring levels may share a difficulty, but a later one must not be easier.
    if (i > 0) {
      EXPECT_GE(level.Difficulty(), levels->Levels()[static_cast<size_t>(i) - 1].Difficulty()) << name;
    }
    // An idle player must lose: more enemies reach the centre than the player has health.
    EXPECT_GT(EnemiesAtLeast(level), level.PlayerHealth()) << name;
    EXPECT_TRUE(levels->Templates()[static_cast<size_t>(i)].Sky.has_value()) << name;
    randomWaves = randomWaves || level.RandomizeTheGivenWaves();
    perWaveOffset = perWaveOffset || level.RandomizeInitialIndexPerWave();
    constantOffset = constantOffset || level.ConstantInitialSpawnIndex();
    // A period of 1 is the default, so a larger value is needed to show that some level uses the
    // feature.
    period = period || level.RandomizeInitialWaveAmount() > 1;
  }
  // Together with the rule that difficulty does not fall, this means the list climbs through all
  // six steps, 0 to 5, without leaving one out. The shapes may come in whatever order.
  EXPECT_EQ(difficulties.size(), 6u);
  EXPECT_EQ(shapes.size(), 4u);
  // A set drops duplicates, so equal sizes mean that the names are unique.
  EXPECT_EQ(names.size(), static_cast<size_t>(levels->Count()));
  EXPECT_TRUE(randomWaves && perWaveOffset && constantOffset && period);
  EXPECT_EQ(levels->Levels().front().Difficulty(), Difficulty::My90YearOldGrandmaCanPlayIt);
  EXPECT_EQ(levels->Levels().back().Difficulty(), Difficulty::UnderstandingDarkSoulsStory);
  // Only the two ends are compared, so health may dip somewhere in between.
  EXPECT_LE(levels->Levels().front().PlayerHealth(), levels->Levels().back().PlayerHealth());
}

}  // namespace
}  // namespace LevelsTest
