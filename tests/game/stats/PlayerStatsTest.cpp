/*
 * Runs the PlayerStats store against a test storage backend and checks what is loaded, what is
 * written and what is logged. Each test hands a dictionary of default stats to Initialize, which
 * takes over stored values or puts the defaults into storage. Set then changes only the value in
 * memory and marks the stat dirty, until a save, whether explicit, timed, on pause or on quit,
 * carries it to the backend. PlayerStats is reached through static calls, so its dictionary is
 * shared state and Initialize has to come before any Get, Set or save. Persisted values are read
 * from the backend, past the stats themselves, so a test can tell a changed value from a saved
 * one.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/storage/Prefs.h"
#include "game/stats/BoolStat.h"
#include "game/stats/DateStat.h"
#include "game/stats/FloatStat.h"
#include "game/stats/IntStat.h"
#include "game/stats/InvalidCastException.h"
#include "game/stats/ListStat.h"
#include "game/stats/LongStat.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/StringStat.h"
#include "tests/game/stats/StatsTestSupport.h"
#include "utils/KeyNotFoundException.h"

namespace MorStats {
namespace {

using Engine::LogType;
using Value = Engine::StorageImage::Value;

// Far beyond the range of int and too large for a float or double to hold exactly, so a change of
// a single tick shows whether storage keeps every digit.
constexpr std::int64_t InstallTicks = 638000000000000000LL;

// One stat of every kind the store keeps.
std::shared_ptr<StatDictionary> Defaults() {
  // Each call builds new stat objects, so a second Initialize cannot see values left over from the
  // first. The numeric stats take minimum, maximum and default, in that order.
  auto stats = std::make_shared<StatDictionary>();
  stats->Add("level", std::make_shared<IntStat>(1, 100, 1));
  // The default equals the minimum here, so a value below the range and an unreadable one both end
  // at -1.
  stats->Add("league", std::make_shared<IntStat>(-1, std::numeric_limits<int>::max(), -1));
  stats->Add("volume", std::make_shared<FloatStat>(0.0f, 1.0f, 0.8f));
  stats->Add("name", std::make_shared<StringStat>("Ann"));
  stats->Add("sound", std::make_shared<BoolStat>(true));
  stats->Add("muted", std::make_shared<BoolStat>(false));
  // Both the default and the maximum exceed the 32-bit range, so passing through an int anywhere
  // would change them.
  stats->Add("coins", std::make_shared<LongStat>(0, 10'000'000'000LL, 5'000'000'000LL));
  stats->Add("installed", std::make_shared<DateStat>(InstallTicks));
  stats->Add("items", std::make_shared<ListStat<int>>("[1]"));
  return stats;
}

// Keys come out in the dictionary's iteration order, and the tests compare whole vectors, so that
// order matters: "level" is expected before "muted" and "name".
std::vector<std::string> DirtyKeys() {
  std::vector<std::string> keys;
  for (const auto& [key, stat] : *PlayerStats::Stats())
    if (stat->IsDirty()) keys.push_back(key);
  return keys;
}

class PlayerStatsTest : public StatsTest::StorageFixture {};

TEST_F(PlayerStatsTest, FreshStorageGetsEveryDefaultInItsStorageForm) {
  PlayerStats::Initialize(Defaults());
  Frame();  // the engine flushes the store at the end of the frame

  const std::vector<std::pair<std::string, Value>> expected = {
      {"level", 1},
      {"league", -1},
      {"volume", 0.8f},
      {"name", std::string("Ann")},
      {"sound", 1},
      {"muted", 0},
      {"coins", std::string("5000000000")},
      {"installed", std::to_string(InstallTicks)},
      {"items", std::string("[1]")},
  };
  // Value is a variant, so equality covers the storage type as well as the content: a bool must be
  // stored as the int 1 or 0, and a long or a date as decimal text.
  for (const auto& [key, value] : expected) EXPECT_EQ(PersistedValue(key), value) << key;
  // Equal sizes rule out extra keys that the loop above would not notice.
  EXPECT_EQ(Persisted().size(), expected.size());
  EXPECT_TRUE(DirtyKeys().empty());
}

TEST_F(PlayerStatsTest, ValuesSurviveARestart) {
  PlayerStats::Initialize(Defaults());
  PlayerStats::Set("level", 42);
  PlayerStats::Set("league", 3);
  PlayerStats::Set("volume", 0.25f);
  PlayerStats::Set("name", "Bob");
  PlayerStats::Set("sound", false);
  // The type is spelled out because the literal is a long long, which on some platforms is a
  // different type from std::int64_t.
  PlayerStats::Set<std::int64_t>("coins", 9'876'543'210LL);
  PlayerStats::Set("installed", DateTime(InstallTicks + 1));
  // The list is changed in place through the shared pointer, without Set. It must still count as
  // changed, or the save below would leave "[1]" in storage.
  PlayerStats::Get<std::shared_ptr<ObservableList<int>>>("items")->Add(2);
  ASSERT_TRUE(PlayerStats::SaveDirtyStats());

  Restart();
  // None does not silence the log here: the [DEBUG] lines checked at the end are expected under
  // this setting. It has to be set before Initialize, which writes them.
  PlayerStats::Log().DebugLevel = ZelkoLog::DebugLevels::None;
  PlayerStats::Initialize(Defaults());

  EXPECT_EQ(PlayerStats::Get<int>("level"), 42);
  EXPECT_EQ(PlayerStats::Get<int>("league"), 3);
  EXPECT_EQ(PlayerStats::Get<float>("volume"), 0.25f);
  EXPECT_EQ(PlayerStats::Get<std::string>("name"), "Bob");
  EXPECT_FALSE(PlayerStats::Get<bool>("sound"));
  EXPECT_FALSE(PlayerStats::Get<bool>("muted"));
  EXPECT_EQ(PlayerStats::Get<std::int64_t>("coins"), 9'876'543'210LL);
  EXPECT_EQ(PlayerStats::Get<DateTime>("installed").Ticks(), InstallTicks + 1);
  EXPECT_EQ(PlayerStats::Get<std::shared_ptr<ObservableList<int>>>("items")->Items(),
            (std::vector<int>{1, 2}));
  // Loaded values differ from the defaults but already match storage, so loading them must not
  // mark anything dirty.
  EXPECT_TRUE(DirtyKeys().empty());
  // The bounds survive the replacement of the stat objects.
  EXPECT_EQ(PlayerStats::GetMin<int>("league"), -1);
  EXPECT_EQ(PlayerStats::GetMax<std::int64_t>("coins"), 10'000'000'000LL);

  EXPECT_TRUE(log.Contains("[DEBUG] [PlayerStats] : Populating level"));
  EXPECT_TRUE(log.Contains("[DEBUG] [PlayerStats] [PopulateFromStorage]: Value 42 with Key level Loaded"));
  // The match is on exact text, and the message for a long spells "key" in lower case while the
  // int and bool messages use "Key".
  EXPECT_TRUE(log.Contains("[PopulateFromStorage]: Value 9876543210 with key coins Loaded"));
  // The log shows the bool's own text, not the 0 it is stored as.
  EXPECT_TRUE(log.Contains("[PopulateFromStorage]: Value False with Key sound Loaded"));
}

TEST_F(PlayerStatsTest, OnlyChangedStatsAreDirtyAndASaveCleansThem) {
  PlayerStats::Initialize(Defaults());
  // Without this frame the defaults would not have reached the backend, and the check for the old
  // value 1 below would find nothing.
  Frame();
  PlayerStats::Set("level", 1);  // unchanged
  PlayerStats::Set("level", 7);
  PlayerStats::Set("muted", true);
  EXPECT_EQ(DirtyKeys(), (std::vector<std::string>{"level", "muted"}));
  // Set has touched only memory so far; the backend keeps the default until the save.
  EXPECT_EQ(PersistedValue("level"), Value(1));

  PlayerStats::Log().DebugLevel = ZelkoLog::DebugLevels::None;
  log.Clear();
  EXPECT_TRUE(PlayerStats::SaveDirtyStats());
  EXPECT_TRUE(DirtyKeys().empty());
  EXPECT_EQ(PersistedValue("level"), Value(7));
  EXPECT_EQ(PersistedValue("muted"), Value(1));
  EXPECT_TRUE(log.Contains("[SaveToStorage]: Value 7 with Key level Saved"));
  // The two spaces after the colon are part of the message.
  EXPECT_TRUE(log.Contains("[SaveTimerCoroutine]:  level stat saved as int"));

  // Nothing dirty: nothing written, nothing logged.
  int writes = backend->WriteCount();
  log.Clear();
  EXPECT_TRUE(PlayerStats::SaveDirtyStats());
  EXPECT_EQ(backend->WriteCount(), writes);
  // Debug output is still let through at this point, so an empty log means the save did not report
  // even at that level.
  EXPECT_TRUE(log.Lines().empty());

  // An unknown key throws for reads and writes alike; it is neither created nor answered with a
  // default.
  EXPECT_THROW(PlayerStats::Get<int>("missing"), ZelkoUtils::KeyNotFoundException);
  EXPECT_THROW(PlayerStats::Set("missing", 1), ZelkoUtils::KeyNotFoundException);
  // The requested type must be the stat's own: an int stat is not converted to bool.
  EXPECT_THROW(PlayerStats::Get<bool>("level"), InvalidCastException);
}

TEST_F(PlayerStatsTest, SavesEveryFifteenSecondsOfRealTimeEvenWhenTimeIsPaused) {
  // A time scale of zero stops game time, so only a timer that counts real time can reach the next
  // save.
  platform->SetTimeScale(0.0f);
  PlayerStats::Initialize(Defaults());
  PlayerStats::Set("level", 5);
  EXPECT_EQ(PersistedValue("level"), std::nullopt);  // the first save comes on the next frame
  // The first save happens at 0.1 s, which puts the next one at 0.1 + 15 = 15.1 s.
  Frame(0.1);
  EXPECT_EQ(PersistedValue("level"), Value(5));

  PlayerStats::Set("level", 6);
  Run(14.5);  // 14.6 s: the next save is due at 15.1 s
  EXPECT_EQ(PersistedValue("level"), Value(5));
  EXPECT_EQ(DirtyKeys(), (std::vector<std::string>{"level"}));
  // This brings the clock to 15.6 s, past the 15.1 s mark.
  Run(1.0);
  EXPECT_EQ(PersistedValue("level"), Value(6));
  EXPECT_TRUE(DirtyKeys().empty());
}

TEST_F(PlayerStatsTest, PauseSavesAndResumeDoesNot) {
  PlayerStats::Initialize(Defaults());
  Frame();
  PlayerStats::Set("level", 9);
  // False means the app resumes: the change stays in memory and dirty.
  PlayerStats::OnPauseStateChanged(false);
  EXPECT_EQ(DirtyKeys(), (std::vector<std::string>{"level"}));
  EXPECT_EQ(PersistedValue("level"), Value(1));
  PlayerStats::OnPauseStateChanged(true);
  // No frame runs between the pause and this check, so the pause handler has to flush to the
  // backend itself instead of leaving that to the end of the frame. The same holds for OnAppQuit
  // below.
  EXPECT_EQ(PersistedValue("level"), Value(9));

  PlayerStats::Set("level", 10);
  PlayerStats::OnAppQuit();
  EXPECT_EQ(PersistedValue("level"), Value(10));
  EXPECT_TRUE(DirtyKeys().empty());
}

TEST_F(PlayerStatsTest, AFailedWriteKeepsStatsDirtyAndSaysWhy) {
  PlayerStats::Initialize(Defaults());
  Frame();
  // From here on writes to the backend fail, while the stats in memory can still be changed.
  backend->SetWriteError("disk full");
  PlayerStats::Set("level", 3);
  PlayerStats::Set("name", "Cy");

  EXPECT_FALSE(PlayerStats::SaveDirtyStats());
  // A stat may be marked clean only once its value has really been written; otherwise the change
  // would be lost without a retry.
  EXPECT_EQ(DirtyKeys(), (std::vector<std::string>{"level", "name"}));
  EXPECT_EQ(PersistedValue("level"), Value(1));
  EXPECT_TRUE(log.Contains("disk full"));
  EXPECT_TRUE(
      log.Contains("[PlayerStats] [SaveDirtyStats]: The key/value store could not write to persistent "
                   "storage (its error says why); 2 stat(s) stay dirty and are retried: level, name"));

  // A lasting failure is reported once.
  size_t errors = log.Count(LogType::Error);
  // The same two stats are tried again and fail again, but the number of logged errors must not
  // grow, or the periodic save would repeat the message every 15 seconds.
  EXPECT_FALSE(PlayerStats::SaveDirtyStats());
  EXPECT_EQ(log.Count(LogType::Error), errors);

  backend->SetWriteError("");
  // There is no new Set before this save: the dirty flags alone bring both values back for the
  // retry.
  EXPECT_TRUE(PlayerStats::SaveDirtyStats());
  EXPECT_TRUE(DirtyKeys().empty());
  EXPECT_EQ(PersistedValue("level"), Value(3));
  EXPECT_EQ(PersistedValue("name"), Value(std::string("Cy")));
}

TEST_F(PlayerStatsTest, WithoutAStoreASaveFailsInsteadOfDroppingTheValue) {
  PlayerStats::Initialize(Defaults());
  PlayerStats::Set("level", 4);
  // Unbinding leaves the save with nowhere to write. It must report failure and keep "level"
  // dirty.
  Engine::Prefs::Bind(nullptr);
  EXPECT_FALSE(PlayerStats::SaveDirtyStats());
  EXPECT_EQ(DirtyKeys(), (std::vector<std::string>{"level"}));
  EXPECT_TRUE(
      log.Contains("[PlayerStats] : level can not be represented as string with current language info. "
                   "Culture:  (no key/value store is bound)"));

  // The fixture's own store is bound again, and the value 4 that was kept in memory now goes
  // through.
  Engine::Prefs::Bind(&store());
  EXPECT_TRUE(PlayerStats::SaveDirtyStats());
  EXPECT_EQ(PersistedValue("level"), Value(4));
}

TEST_F(PlayerStatsTest, TextThatStorageCannotHoldIsAFailedSave) {
  PlayerStats::Initialize(Defaults());
  // 0xC3 opens a two-byte UTF-8 sequence, but the text ends right after it, so the string is not
  // valid UTF-8.
  PlayerStats::Set("name", std::string("bad \xC3"));
  EXPECT_FALSE(PlayerStats::SaveDirtyStats());
  EXPECT_EQ(DirtyKeys(), (std::vector<std::string>{"name"}));
  EXPECT_TRUE(log.Contains("(the text is not valid UTF-8)"));
}

// Values written by something else: out of bounds, of another storage type, or unreadable. They load as
// the nearest valid value, converted where nothing is lost, or else the stat's default, with a warning or
// an error, and the next save corrects storage.
struct LoadCase {
  // Becomes the suffix of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  const char* key;
  // The type held here decides which setter writes the value, and so which storage type the load
  // meets.
  Value stored;
  std::string loaded;   // the stat's value text after loading
  std::string warning;  // a fragment of the warning; empty when none is expected
  bool corrected;       // the stat is dirty after loading, so storage is rewritten
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LoadCase's namespace.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

// A class of its own, because TEST_P needs the parameter interface and GoogleTest does not allow
// one suite name to be used with two fixture classes.
class PlayerStatsLoadTest : public StatsTest::StorageFixture,
                            public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PlayerStatsLoadTest, StoredValuesAreBroughtIntoRange) {
  const LoadCase& c = GetParam();
  // The value is written before Initialize so that loading finds it. The visitor is instantiated
  // for each type in the variant, and if constexpr drops the setter calls that do not fit that
  // type.
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int>) store().SetInt(c.key, v);
        if constexpr (std::is_same_v<V, float>) store().SetFloat(c.key, v);
        if constexpr (std::is_same_v<V, std::string>) store().SetString(c.key, v);
      },
      c.stored);

  PlayerStats::Initialize(Defaults());
  EXPECT_EQ(PlayerStats::Stats()->At(c.key)->ValueText(), c.loaded);
  if (c.warning.empty()) {
    // Where no warning is expected there must be none at all, not merely none for this key.
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
  } else {
    // On failure the last log line is printed, which usually shows how the actual wording differs.
    EXPECT_TRUE(log.Contains(c.warning)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  EXPECT_EQ(PlayerStats::Stats()->At(c.key)->IsDirty(), c.corrected);
}

// A value of the wrong type is converted first and clamped afterwards: the text "0" for "level" is
// read as 0 and then raised to 1. Conversion must lose nothing, so 4.0 becomes 4 but 2.5 gives way
// to the default. NaN has no nearest bound, so "volume" returns to 0.8, while 3.5 is clamped to 1.
// Two odd values load without correction: 5 for a bool counts as true, and list text that is not
// valid JSON is kept as it stands. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerStatsLoadTest,
    ::testing::Values(
        LoadCase{"IntBelowMin", "level", 0, "1",
                 "[PlayerStats] [PopulateFromStorage]: Stored value 0 with Key level is outside [1, 100]; "
                 "clamped to 1",
                 true},
        LoadCase{"IntAboveMax", "level", 250, "100", "Stored value 250 with Key level is outside", true},
        LoadCase{"NegativeMin", "league", -5, "-1", "Stored value -5 with Key league", true},
        LoadCase{"IntInRange", "level", 37, "37", "", false},
        LoadCase{"IntStoredAsText", "level", std::string("7"), "7",
                 "Stored value \"7\" with Key level is text, not an int; read as 7", true},
        LoadCase{"IntStoredAsWholeFloat", "level", 4.0f, "4",
                 "with Key level is a float, not an int; read as 4", true},
        LoadCase{"IntStoredAsTextOutOfRange", "level", std::string("0"), "1",
                 "Stored value 0 with Key level is outside [1, 100]; clamped to 1", true},
        LoadCase{"IntStoredAsWords", "level", std::string("seven"), "1",
                 "Stored value \"seven\" with Key level is text and cannot be read as an int; kept it under "
                 "\"level.corrupt\" and using 1",
                 true},
        LoadCase{"IntStoredAsFraction", "level", 2.5f, "1", "cannot be read as an int", true},
        LoadCase{"FloatStoredAsInt", "volume", 1, "1", "with Key volume is an int, not a float; read as 1",
                 true},
        LoadCase{"FloatStoredAsText", "volume", std::string("0.25"), "0.25", "is text, not a float", true},
        LoadCase{"BoolStoredAsText", "muted", std::string("True"), "True", "is text, not an int; read as 1",
                 true},
        LoadCase{"BoolStoredAsOtherText", "sound", std::string("yes"), "True", "cannot be read as an int",
                 true},
        LoadCase{"LongStoredAsInt", "coins", 42, "42", "with Key coins is an int, not text; read as \"42\"",
                 true},
        LoadCase{"StringStoredAsInt", "name", 5, "5", "with Key name is an int, not text", true},
        LoadCase{"StringStoredAsFloat", "name", 0.5f, "Ann", "cannot be read as text", true},
        LoadCase{"FloatAboveMax", "volume", 3.5f, "1", "Stored value 3.5 with Key volume is outside [0, 1]",
                 true},
        LoadCase{"FloatNaN", "volume", std::numeric_limits<float>::quiet_NaN(), "0.8",
                 "Stored value NaN with Key volume is not a number", true},
        LoadCase{"BoolNonZero", "muted", 5, "True", "", false},
        LoadCase{"LongBelowMin", "coins", std::string("-4"), "0", "Stored value -4 with Key coins is outside",
                 true},
        LoadCase{"LongNotANumber", "coins", std::string("12abc"), "5000000000",
                 "Stored value \"12abc\" with Key coins is not a 64-bit integer", true},
        LoadCase{"DateBeforeMin", "installed", std::string("-100"), "01/01/0001 00:00:00",
                 "Stored value -100 with Key installed is outside the representable dates", true},
        LoadCase{"ListNotJson", "items", std::string("[1,"), "[1,", "", false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerStatsTest, ACorrectedValueIsWrittenBackByTheNextSave) {
  store().SetInt("level", 0);
  PlayerStats::Initialize(Defaults());
  // Loading has already clamped 0 to 1 and marked the stat dirty; this save is what carries the 1
  // to the backend.
  EXPECT_TRUE(PlayerStats::SaveDirtyStats());
  EXPECT_EQ(PersistedValue("level"), Value(1));
}

// Covers both ways a wrong type can end. "7" can be read as an int, so it costs one warning and is
// rewritten as 7. "first" cannot, so it costs one error, "league" falls back to -1 and the
// original text is copied to "league.corrupt".
TEST_F(PlayerStatsTest, AValueOfAnotherStoredTypeIsHealedOnceAndAnUnreadableOneKeptAside) {
  store().SetString("level", "7");
  store().SetString("league", "first");
  PlayerStats::Initialize(Defaults());
  EXPECT_TRUE(PlayerStats::SaveDirtyStats());
  EXPECT_EQ(PersistedValue("level"), Value(7));
  EXPECT_EQ(PersistedValue("league"), Value(-1));
  EXPECT_EQ(PersistedValue("league.corrupt"), Value(std::string("first")));
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  EXPECT_EQ(log.Count(LogType::Error), 1u);

  Restart();
  // Only messages from the second start may count; the warning and the error from the first would
  // spoil the zero counts below.
  log.Clear();
  PlayerStats::Initialize(Defaults());
  EXPECT_EQ(PlayerStats::Get<int>("level"), 7);
  EXPECT_EQ(log.Count(LogType::Warning), 0u);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  EXPECT_TRUE(DirtyKeys().empty());
}

// A stat type the store does not know.
struct Tint {
  int rgb = 0;
};
// Implements just enough of BaseStat to be put in a dictionary. It reports Tint as its type, which
// is what makes the store unable to handle it.
class TintStat : public BaseStat {
 public:
  StatType GetStatType() const override { return StatType::Of<Tint>(); }
  std::string ValueText() const override { return "tint"; }

 protected:
  std::any GetValue() const override { return Tint{}; }
  // Refuses every value, so nothing can be loaded into this stat.
  bool SetValue(std::any) override { return false; }
};

TEST_F(PlayerStatsTest, AnUnsupportedTypeFailsLoadingButOnlyWarnsWhenNothingIsStored) {
  auto stats = std::make_shared<StatDictionary>();
  stats->Add("tint", std::make_shared<TintStat>());
  EXPECT_NO_THROW(PlayerStats::Initialize(stats));
  EXPECT_TRUE(log.Contains("tint can not be represented as string with current language info. Culture: "));
  // The default could not be turned into a storage form, so no entry may be left behind under the
  // key.
  EXPECT_FALSE(store().HasKey("tint"));

  // With an entry present, Initialize has to load it instead of writing a default, and for an
  // unknown type that is an exception and not a warning.
  store().SetInt("tint", 1);
  auto again = std::make_shared<StatDictionary>();
  again->Add("tint", std::make_shared<TintStat>());
  // A try block is used instead of EXPECT_THROW because the message is checked too.
  try {
    PlayerStats::Initialize(again);
    ADD_FAILURE() << "Initialize accepted an unsupported stat type";
  } catch (const InvalidCastException& e) {
    // The type name comes from the same StatType call, so the test does not depend on how it is
    // spelled. The trailing space belongs to the message.
    EXPECT_EQ(std::string(e.what()),
              "Wrong Type " + StatType::Of<Tint>().Name() + " in default player data dictionary ");
  }
}

}  // namespace
}  // namespace MorStats
