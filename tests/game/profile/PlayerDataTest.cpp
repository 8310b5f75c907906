/*
 * Checks the saved player profile through its static accessors: defaults, clamping, change events,
 * money and survival across restarts. A test usually prepares raw storage, boots the stats from
 * it, then compares what the accessors return with what storage, the log or the recorded events
 * hold. Ordinary stats are loaded at boot and saved later as a batch, while money has its own key
 * and is written as JSON the moment it is set. Values planted in storage must therefore be there
 * before the boot that is meant to load them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "game/profile/PlayerData.h"
#include "game/profile/StatKeys.h"
#include "game/stats/PlayerStats.h"
#include "tests/game/stats/StatsTestSupport.h"

namespace CpiTemplate::Game::Scripts::Models {
namespace {

using Engine::LogType;
using MorStats::PlayerStats;
using Quenzo::FloatingPoint::ScientificFloat;
using Value = Engine::StorageImage::Value;

// Each test is a fresh process as far as the profile is concerned: default stats, no cached money (a
// new context resets the profile, and so does a restart).
class PlayerDataTest : public StatsTest::StorageFixture {
 protected:
  // Loads the profile's stats from whatever storage holds at this moment.
  void Boot() { PlayerStats::Initialize(PlayerData::Stats()); }
  void RestartAndBoot() {
    Restart();
    Boot();
  }
  // Records the profile's events in order.
  void Record() {
    connections.push_back(PlayerData::LengthLevelUpgraded.Subscribe([this] { events.push_back("Length"); }));
    connections.push_back(PlayerData::ScaleLevelUpgraded.Subscribe([this] { events.push_back("Scale"); }));
    connections.push_back(PlayerData::IncomeLevelUpgraded.Subscribe([this] { events.push_back("Income"); }));
    connections.push_back(PlayerData::UpgradesReset.Subscribe([this] { events.push_back("Reset"); }));
    connections.push_back(PlayerData::MoneyUpdated.Subscribe([this] { events.push_back("Money"); }));
  }

  std::vector<std::string> events;
  // Members are destroyed in reverse order, so the connections go before the vector their handlers
  // write to.
  std::vector<Engine::Connection> connections;
};

TEST_F(PlayerDataTest, AFreshInstallWritesEveryDefaultInTableOrder) {
  PlayerStats::Log().DebugLevel = ZelkoLog::DebugLevels::None;
  Boot();
  std::vector<std::string> saved;
  // Keeps only the save lines and cuts each after its first colon and space, leaving the key and
  // value in the order they were saved.
  for (const std::string& line : log.Texts(LogType::Warning))
    if (line.find("[SaveToStorage]") != std::string::npos) saved.push_back(line.substr(line.find(": ") + 2));
  EXPECT_EQ(saved, (std::vector<std::string>{
                       "Value 0 with Key CurrencyAmount Saved",
                       "Value 1 with Key PlayerLevel Saved",
                       "Value False with Key FirstLevelCompleted Saved",
                       "Value True with Key Vibration Saved",
                       "Value True with Key SoundEnabled Saved",
                       "Value -1 with Key LeaderboardLeagueTypeIndex Saved",
                       "Value 1 with Key LeaderboardPosition Saved",
                       "Value 1 with Key CurrentLengthLevel Saved",
                       "Value 1 with Key CurrentScaleLevel Saved",
                       "Value 1 with Key CurrentIncomeLevel Saved",
                   }));

  Frame();
  // Ten entries match the ten lines above. Booleans are logged as True or False but persisted as
  // the integers 1 and 0.
  EXPECT_EQ(Persisted().size(), 10u);
  EXPECT_EQ(PersistedValue("LeaderboardLeagueTypeIndex"), Value(-1));
  EXPECT_EQ(PersistedValue("Vibration"), Value(1));
  EXPECT_EQ(PersistedValue("FirstLevelCompleted"), Value(0));
  // The key is checked on both sides of the read: missing money reads as zero, and reading it must
  // not create an entry.
  EXPECT_FALSE(store().HasKey(PlayerData::MoneyKey));
  EXPECT_EQ(PlayerData::Money(), ScientificFloat::Zero());
  EXPECT_FALSE(store().HasKey(PlayerData::MoneyKey));
}

TEST_F(PlayerDataTest, PropertiesReadDefaultsBeforeBootAndClampWrites) {
  // These reads come before Boot(), so the defaults must be available without loading anything.
  EXPECT_EQ(PlayerData::Instance().PlayerLevel(), 1);
  EXPECT_EQ(PlayerData::LeaderboardLeagueIndex(), -1);
  EXPECT_TRUE(PlayerData::Vibration());
  EXPECT_TRUE(PlayerData::SoundEnabled());
  EXPECT_FALSE(PlayerData::FirstLevelCompleted());

  Boot();
  PlayerData::SetPlayerLevel(0);
  EXPECT_EQ(PlayerData::PlayerLevel(), 1);
  // The league's lower limit is its default of -1, not 1 as for the level and position, so -5
  // becomes -1.
  PlayerData::SetLeaderboardLeagueIndex(-5);
  EXPECT_EQ(PlayerData::LeaderboardLeagueIndex(), -1);
  PlayerData::SetLeaderboardPosition(0);
  EXPECT_EQ(PlayerData::LeaderboardPosition(), 1);
}

TEST_F(PlayerDataTest, TheProfileSurvivesARestart) {
  Boot();
  // Every value differs from its default, so one that failed to persist would show up after the
  // restart. The three upgrade levels also differ from each other, which would reveal swapped
  // keys.
  PlayerData::SetPlayerLevel(12);
  PlayerData::SetFirstLevelCompleted(true);
  PlayerData::SetVibration(false);
  PlayerData::SetSoundEnabled(false);
  PlayerData::SetLeaderboardLeagueIndex(2);
  PlayerData::SetLeaderboardPosition(17);
  PlayerData::SetCurrentLengthLevel(3);
  PlayerData::SetCurrentScaleLevel(4);
  PlayerData::SetCurrentIncomeLevel(5);
  PlayerData::SetMoney(ScientificFloat(2.5f, 40));
  // The pause notification is the only step between these writes and the restart, so the stats
  // have to reach storage through it.
  PlayerStats::OnPauseStateChanged(true);

  RestartAndBoot();
  EXPECT_EQ(PlayerData::PlayerLevel(), 12);
  EXPECT_TRUE(PlayerData::FirstLevelCompleted());
  EXPECT_FALSE(PlayerData::Vibration());
  EXPECT_FALSE(PlayerData::SoundEnabled());
  EXPECT_EQ(PlayerData::LeaderboardLeagueIndex(), 2);
  EXPECT_EQ(PlayerData::LeaderboardPosition(), 17);
  EXPECT_EQ(PlayerData::CurrentLengthLevel(), 3);
  EXPECT_EQ(PlayerData::CurrentScaleLevel(), 4);
  EXPECT_EQ(PlayerData::CurrentIncomeLevel(), 5);
  EXPECT_EQ(PlayerData::Money(), ScientificFloat(2.5f, 40));
}

TEST_F(PlayerDataTest, MoneyIsStoredAtOnceAsJsonAndAnnounced) {
  Boot();
  Record();
  PlayerData::SetMoney(ScientificFloat(1.5f, 3));
  EXPECT_EQ(store().GetString(PlayerData::MoneyKey), R"({"_prefix":1.5,"_power":3})");
  EXPECT_EQ(events, (std::vector<std::string>{"Money"}));

  // 1.5 x 10^3 plus 500 is 2000, held as prefix 2 and power 3. The stored text is parsed back
  // here, so the check depends on the amount and not on how the number is spelled.
  PlayerData::SetMoney(PlayerData::Money() + ScientificFloat(500));
  EXPECT_EQ(PlayerData::Money(), ScientificFloat(2.0f, 3));
  EXPECT_EQ(ScientificFloat::FromJsonText(store().GetString(PlayerData::MoneyKey)), ScientificFloat(2.0f, 3));
}

// Stored money that is not a usable amount: repaired (normalised, or zero) with an error, the bad text kept
// under the backup key, and storage corrected so the money is never stuck broken.
struct MoneyCase {
  const char* name;
  std::string stored;
  ScientificFloat expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the struct's raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) {
  *os << c.name;
}

class CorruptMoneyTest : public PlayerDataTest, public ::testing::WithParamInterface<MoneyCase> {};

// Corrupt text is planted before the boot. Afterwards three places must agree: the accessor and
// the main key hold the repaired amount, while the backup key holds the original text unchanged.
// Exactly one error is allowed, so later reads in the same run must not report the problem again.
TEST_P(CorruptMoneyTest, IsRepairedAndKeptAside) {
  const MoneyCase& c = GetParam();
  store().SetString(PlayerData::MoneyKey, c.stored);
  Boot();

  EXPECT_EQ(PlayerData::Money(), c.expected);
  EXPECT_EQ(store().GetString(PlayerData::MoneyBackupKey), c.stored);
  EXPECT_EQ(store().GetString(PlayerData::MoneyKey), c.expected.ToJsonText());
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("PlayerData: stored money \"" + c.stored + "\" is corrupt"));

  // Repaired once: the next run reads the corrected text without complaint.
  log.Clear();
  // The log was cleared first, so the error count below covers the second run alone.
  RestartAndBoot();
  EXPECT_EQ(PlayerData::Money(), c.expected);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptMoneyTest,
    ::testing::Values(
        MoneyCase{"NotJson", "lots", ScientificFloat::Zero()},
        MoneyCase{"Empty", "", ScientificFloat::Zero()},
        MoneyCase{"PrefixNotANumber", R"({"_prefix":"x","_power":1})", ScientificFloat::Zero()},
        MoneyCase{"MissingPower", R"({"_prefix":1.5})", ScientificFloat::Zero()},
        MoneyCase{"PrefixBeyondFloat", R"({"_prefix":1e39,"_power":1})", ScientificFloat::Zero()},
        MoneyCase{"PrefixTooLarge", R"({"_prefix":15,"_power":3})", ScientificFloat(1.5f, 4)},
        MoneyCase{"PrefixTooSmall", R"({"_prefix":0.5,"_power":2})", ScientificFloat(5.0f, 1)},
        MoneyCase{"Negative", R"({"_prefix":-9.5,"_power":12})", ScientificFloat::Zero()},
        MoneyCase{"NegativeSmall", R"({"_prefix":-1,"_power":0})", ScientificFloat::Zero()},
        MoneyCase{"NegativeTooLarge", R"({"_prefix":-25,"_power":0})", ScientificFloat::Zero()}),
    [](const ::testing::TestParamInfo<MoneyCase>& info) { return std::string(info.param.name); });

// The positive twin of the Negative case: a normalised amount passes through with no backup and no
// error.
TEST_F(PlayerDataTest, ValidStoredMoneyIsReadAsItIs) {
  store().SetString(PlayerData::MoneyKey, R"({"_prefix":9.5,"_power":12})");
  Boot();
  EXPECT_EQ(PlayerData::Money(), ScientificFloat(9.5f, 12));
  EXPECT_FALSE(store().HasKey(PlayerData::MoneyBackupKey));
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(PlayerDataTest, UpgradeSettersAlwaysAnnounceAndOthersNever) {
  Boot();
  Record();
  PlayerData::SetCurrentLengthLevel(1);  // unchanged, still announced
  PlayerData::SetCurrentScaleLevel(2);
  PlayerData::SetCurrentIncomeLevel(3);
  PlayerData::SetPlayerLevel(4);
  PlayerData::SetVibration(false);
  PlayerData::SetLeaderboardPosition(9);
  EXPECT_EQ(events, (std::vector<std::string>{"Length", "Scale", "Income"}));
  // Writing 1 over the default 1 raised the event but left nothing to save, so announcing and
  // marking dirty are separate decisions.
  EXPECT_FALSE(PlayerStats::Stats()->At(StatKeys::CurrentLengthLevel)->IsDirty());

  events.clear();
  PlayerData::ResetUpgradeLevels();
  // The reset announces each upgrade in the reverse of the order used above, then sends its own
  // event last, when all three levels are back to 1.
  EXPECT_EQ(events, (std::vector<std::string>{"Income", "Scale", "Length", "Reset"}));
  EXPECT_EQ(PlayerData::CurrentScaleLevel(), 1);
  EXPECT_EQ(PlayerData::CurrentIncomeLevel(), 1);
}

TEST_F(PlayerDataTest, UpgradeLevelsAreReachedByName) {
  Boot();
  Record();
  // Pairs each name with its typed getter, so a write made by name is confirmed by a route that
  // doesn't use the name lookup. The levels run 5, 6, 7, so a name reaching the wrong stat would
  // be noticed.
  const std::vector<std::pair<std::string, int (*)()>> table = {
      {"Current" + std::string("Length") + "Level", &PlayerData::CurrentLengthLevel},
      {"Current" + std::string("Scale") + "Level", &PlayerData::CurrentScaleLevel},
      {"Current" + std::string("Income") + "Level", &PlayerData::CurrentIncomeLevel},
  };
  int level = 5;
  for (const auto& [name, read] : table) {
    EXPECT_TRUE(PlayerData::SetUpgradeLevel(name, level)) << name;
    EXPECT_EQ(read(), level) << name;
    EXPECT_EQ(PlayerData::GetUpgradeLevel(name), level) << name;
    ++level;
  }
  EXPECT_EQ(events, (std::vector<std::string>{"Length", "Scale", "Income"}));

  EXPECT_EQ(PlayerData::GetUpgradeLevel("CurrentSpeedLevel"), std::nullopt);
  // PlayerLevel is a real stat but not an upgrade, so it is refused and stays at 1. This and the
  // unknown name above log one error each.
  EXPECT_FALSE(PlayerData::SetUpgradeLevel("PlayerLevel", 3));
  EXPECT_EQ(PlayerData::PlayerLevel(), 1);
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

// A stored income level of 357913942 made every kill's coins (level x 6) overflow an int.
TEST_F(PlayerDataTest, AnUpgradeLevelIsBoundedByItsUpgradesMaximumWhetherBoundBeforeOrAfterBoot) {
  // At level 357913942, six coins per level make 2147483652, which is 5 more than an int can hold.
  // The first pass sets the bounds before the stats load, the second after the oversized value is
  // already in memory, and both must end the same.
  for (bool boundFirst : {false, true}) {
    SCOPED_TRACE(boundFirst ? "bound before boot" : "bound after boot");
    RestartAndBoot();
    store().SetInt(StatKeys::CurrentIncomeLevel, 357913942);
    store().SetInt(StatKeys::CurrentScaleLevel, 7);
    RestartAndBoot();
    if (boundFirst) {
      // The restart above has already booted, so the static state is dropped again to let the
      // bounds come before the load.
      PlayerData::ResetStaticState();
      ASSERT_TRUE(PlayerData::BoundUpgradeLevel("CurrentIncomeLevel", 40));
      ASSERT_TRUE(PlayerData::BoundUpgradeLevel("CurrentScaleLevel", 15));
      Boot();
    } else {
      ASSERT_TRUE(PlayerData::BoundUpgradeLevel("CurrentIncomeLevel", 40));
      ASSERT_TRUE(PlayerData::BoundUpgradeLevel("CurrentScaleLevel", 15));
    }
    EXPECT_EQ(PlayerData::CurrentIncomeLevel(), 40);
    // 7 lies within its bound of 15, so it is left alone.
    EXPECT_EQ(PlayerData::CurrentScaleLevel(), 7);
    EXPECT_TRUE(log.Contains("357913942")) << "the clamp is reported";
    // Writes clamp to the bound, and the repaired level is what storage gets.
    PlayerData::SetCurrentScaleLevel(99);
    EXPECT_EQ(PlayerData::CurrentScaleLevel(), 15);
    ASSERT_TRUE(PlayerStats::SaveDirtyStats());
    // The test never set the income level itself, so finding 40 here shows that the clamp alone
    // marks the stat for saving.
    EXPECT_EQ(store().GetInt(StatKeys::CurrentIncomeLevel), 40);
    EXPECT_EQ(store().GetInt(StatKeys::CurrentScaleLevel), 15);
    // Keeps this pass's clamp report from satisfying the next pass, and leaves the final error
    // count to the two refusals below.
    log.Clear();
  }
  EXPECT_FALSE(PlayerData::BoundUpgradeLevel("CurrentSpeedLevel", 10));
  // A maximum of 0 would lie below the lowest level, 1, so the bound is refused even though the
  // name is valid.
  EXPECT_FALSE(PlayerData::BoundUpgradeLevel("CurrentLengthLevel", 0));
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

// The lower limit applies to loaded values as well as to setters, and the log names the key, the
// allowed range and the replacement.
TEST_F(PlayerDataTest, AStoredLevelOfZeroLoadsAsOne) {
  store().SetInt(StatKeys::PlayerLevel, 0);
  Boot();
  EXPECT_EQ(PlayerData::PlayerLevel(), 1);
  EXPECT_TRUE(log.Contains("Stored value 0 with Key PlayerLevel is outside [1, 2147483647]; clamped to 1"));
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Models
