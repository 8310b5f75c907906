/*
 * Exercises the stat classes through their public calls: a value goes in through Set or a
 * constructor, then the stored value, the returned change flag and the dirty flag are compared
 * with what is expected. Plain and bounded values come first, then the stats whose list,
 * dictionary or object model is mirrored into JSON text, then the keyed containers. Reads and
 * writes are checked against the exact value type, so the template argument matters as much as the
 * value. The plain tests build their own stats, whereas TempStats is reached through static calls
 * and needs its dictionary installed before use and removed afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.h"
#include "game/stats/BoolStat.h"
#include "game/stats/DateStat.h"
#include "game/stats/DictStat.h"
#include "game/stats/FloatStat.h"
#include "game/stats/IObservableModel.h"
#include "game/stats/IntStat.h"
#include "game/stats/InvalidCastException.h"
#include "game/stats/ListStat.h"
#include "game/stats/LongStat.h"
#include "game/stats/ObjectStat.h"
#include "game/stats/StatDictionary.h"
#include "game/stats/StringStat.h"
#include "game/stats/TempStats.h"
#include "utils/KeyNotFoundException.h"

namespace MorStats {
namespace {

// Bounded writes: clamped into [Min, Max]; only a change marks the stat dirty and returns true.
struct RangeCase {
  // The first three go to the constructor, written goes to Set, and stored is what Get must
  // return. With {1, 100, 5, 0, 1}, the 0 is raised to 1.
  int min, max, start, written, stored;
  // Compares the clamped value with the old one, not the written value: writing -7 over 1 with Min
  // 1 stores 1 again, so this is false.
  bool changed;
};

class IntStatSetTest : public ::testing::TestWithParam<RangeCase> {};

// Each case gets a new stat whose dirty flag starts clear, which is why one expected flag serves
// for both the result of Set and IsDirty.
TEST_P(IntStatSetTest, ClampsAndReportsChange) {
  const RangeCase& c = GetParam();
  IntStat stat(c.min, c.max, c.start);
  EXPECT_EQ(stat.Set(c.written), c.changed);
  EXPECT_EQ(stat.Get<int>(), c.stored);
  EXPECT_EQ(stat.IsDirty(), c.changed);
}

// The last row has Max at the largest int, so a clamp that worked with Max + 1 would overflow
// there.
INSTANTIATE_TEST_SUITE_P(Cases, IntStatSetTest,
                         ::testing::Values(RangeCase{1, 100, 1, 5, 5, true},      // inside
                                           RangeCase{1, 100, 5, 0, 1, true},      // below Min
                                           RangeCase{-1, 100, 3, -5, -1, true},   // below a negative Min
                                           RangeCase{1, 100, 5, 500, 100, true},  // above Max
                                           RangeCase{1, 100, 5, 5, 5, false},     // same value
                                           RangeCase{1, 100, 1, -7, 1, false},  // clamps to the current value
                                           RangeCase{0, std::numeric_limits<int>::max(), 0,
                                                     std::numeric_limits<int>::max(),
                                                     std::numeric_limits<int>::max(), true}));

TEST(RangeStatTest, LongAndFloatClampLikeInt) {
  // The bound is above 4294967296, so cutting the value to 32 bits anywhere on the way would
  // change the result.
  LongStat big(0, 5'000'000'000LL);
  EXPECT_TRUE(big.Set(9'000'000'000LL));  // long long or long, whichever is not std::int64_t
  EXPECT_EQ(big.Get<std::int64_t>(), 5'000'000'000LL);
  EXPECT_EQ(big.Get<long long>(), 5'000'000'000LL);
  EXPECT_EQ(big.Get<long>(), 5'000'000'000L);

  // 0, 0.5 and 1 are exact in binary, so the clamped results can be compared with plain equality.
  FloatStat ratio(0.0f, 1.0f, 0.5f);
  EXPECT_TRUE(ratio.Set(1.5f));
  EXPECT_EQ(ratio.Get<float>(), 1.0f);
  // The 1.5 before it was stored as 1.0, so this write changes nothing.
  EXPECT_FALSE(ratio.Set(1.0f));
  EXPECT_TRUE(ratio.Set(-3.0f));
  EXPECT_EQ(ratio.Get<float>(), 0.0f);
}

// Only Set clamps. A start of 0 under a Min of 1 stays 0, and without a start value the stat
// begins at Min; neither counts as a change.
TEST(RangeStatTest, ConstructorsStoreValuesUnclamped) {
  IntStat belowMin(1, 10, 0);
  EXPECT_EQ(belowMin.Current(), 0);
  IntStat fromMin(3, 10);
  EXPECT_EQ(fromMin.Current(), 3);
  EXPECT_FALSE(belowMin.IsDirty());

  DateStat date;
  EXPECT_EQ(date.Min(), DateTime::MinValue());
  EXPECT_EQ(date.Max(), DateTime::MaxValue());
  EXPECT_EQ(date.Current(), DateTime::MinValue());
}

TEST(StatTest, SettingTheSameValueKeepsTheDirtyFlagAsItWas) {
  BoolStat flag(false);
  EXPECT_FALSE(flag.Set(false));
  EXPECT_FALSE(flag.IsDirty());
  EXPECT_TRUE(flag.Set(true));
  EXPECT_TRUE(flag.IsDirty());
  // A write that changes nothing returns false but must not clear a flag set by an earlier change.
  EXPECT_FALSE(flag.Set(true));
  EXPECT_TRUE(flag.IsDirty());

  StringStat name("Ann");
  EXPECT_FALSE(name.Set("Ann"));
  EXPECT_FALSE(name.IsDirty());
  EXPECT_TRUE(name.Set("Bob"));
  EXPECT_EQ(name.Get<std::string>(), "Bob");
}

TEST(StatTest, ChangedIsRaisedEveryTimeDirtyIsSetTrue) {
  IntStat stat(0, 10);
  int raised = 0;
  Engine::Connection connection = stat.Changed.Subscribe([&] { ++raised; });
  // The signal follows the call, not a flip of the flag: two calls with true raise it twice, and
  // the call with false adds nothing, hence 2.
  stat.SetIsDirty(true);
  stat.SetIsDirty(true);
  stat.SetIsDirty(false);
  EXPECT_EQ(raised, 2);
  // A real change through Set raises the same signal once, from 2 to 3; repeating the value leaves
  // it at 3.
  EXPECT_TRUE(stat.Set(4));
  EXPECT_EQ(raised, 3);
  EXPECT_FALSE(stat.Set(4));
  EXPECT_EQ(raised, 3);
}

// Types must match exactly, with no widening from int to float or 64 bits, although C++ itself
// would convert silently.
TEST(StatTest, AccessAsAnotherTypeThrowsInvalidCast) {
  IntStat level(1, 10);
  BoolStat flag(true);
  StringStat text("x");
  LongStat ticks(0, 10);
  EXPECT_THROW(level.Get<bool>(), InvalidCastException);
  EXPECT_THROW(level.Get<float>(), InvalidCastException);
  EXPECT_THROW(level.Get<std::int64_t>(), InvalidCastException);
  EXPECT_THROW(level.Set(true), InvalidCastException);
  EXPECT_THROW(flag.Set(1), InvalidCastException);
  EXPECT_THROW(text.Get<int>(), InvalidCastException);
  // The literal 3 is an int, so a caller must pass a 64-bit value such as 3LL to a LongStat.
  EXPECT_THROW(ticks.Set(3), InvalidCastException);
  // Rejected accesses leave both value and dirty flag untouched.
  EXPECT_EQ(level.Get<int>(), 1);
  EXPECT_FALSE(level.IsDirty());
}

TEST(DateTimeTest, InvariantGeneralFormat) {
  EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
  EXPECT_EQ(DateTime::MaxValue().ToString(), "12/31/9999 23:59:59");
  // A leap day with single-digit parts shows month before day, zero padding and the 24-hour clock.
  EXPECT_EQ(DateTime::FromDateAndTime(2024, 2, 29, 13, 5, 9).ToString(), "02/29/2024 13:05:09");
  // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
  EXPECT_EQ(DateTime::FromDateAndTime(1970, 1, 1).Ticks(), 621355968000000000LL);
  // Ticks below the range are clamped to the minimum instead of being kept or rejected.
  EXPECT_EQ(DateTime(-5).Ticks(), DateTime::MinTicks);
}

// The string-backed kinds: a change of the model re-saves its JSON text and marks the stat dirty; Reconstruct
// reloads without marking it.
TEST(StringBackedStatTest, ListChangesRewriteTheTextAndReconstructRebuilds) {
  ListStat<int> stat("[1,2]");
  // Get hands out the stat's own list, so a later Add reaches the stat without a call to Set.
  auto list = stat.Get<std::shared_ptr<ObservableList<int>>>();
  ASSERT_EQ(list->Count(), 2u);
  EXPECT_FALSE(stat.IsDirty());

  list->Add(3);
  EXPECT_EQ(stat.Current(), "[1,2,3]");
  EXPECT_TRUE(stat.IsDirty());

  // Cleared first, because the flag is still set from the Add and would hide whether Reconstruct
  // touches it.
  stat.SetIsDirty(false);
  stat.Reconstruct("[7]");
  EXPECT_FALSE(stat.IsDirty());
  // Fetched again because Reconstruct puts a new list in place; the earlier pointer still holds 1,
  // 2, 3.
  auto rebuilt = stat.Get<std::shared_ptr<ObservableList<int>>>();
  ASSERT_EQ(rebuilt->Count(), 1u);
  EXPECT_EQ((*rebuilt)[0], 7);
  // The old list is no longer the stat's: changing it changes nothing.
  list->Add(9);
  EXPECT_EQ(stat.Current(), "[7]");
  EXPECT_THROW(stat.Get<std::shared_ptr<ObservableList<std::string>>>(), InvalidCastException);
}

// The text is an array of [key, value] pairs. A JSON object would lose the order, since
// nlohmann::json sorts object keys by default and would put "a" before "b".
TEST(StringBackedStatTest, DictKeepsOrderThroughItsText) {
  DictStat<std::string, int> stat("");
  auto dict = stat.Get<std::shared_ptr<ObservableDict<std::string, int>>>();
  dict->Set("b", 2);
  dict->Set("a", 1);
  EXPECT_EQ(stat.Current(), R"([["b",2],["a",1]])");

  DictStat<std::string, int> reloaded(stat.Current());
  std::vector<std::string> keys;
  for (const auto& [key, value] : *reloaded.Entries()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
}

// The model has to announce its own changes: SetAge does so, while assigning name or age directly
// notifies nobody.
struct Profile : IObservableModel {
  std::string name;
  int age = 0;
  void SetAge(int value) {
    age = value;
    // Raised after the assignment, because a listener that saves the model at this point must see
    // the new age.
    PropertyChanged.Raise("age");
  }
};
// Both conversion functions must stay in the namespace of Profile, where nlohmann::json finds them
// by argument-dependent lookup.
void to_json(nlohmann::json& j, const Profile& p) {
  j = nlohmann::json{{"age", p.age}, {"name", p.name}};
}
void from_json(const nlohmann::json& j, Profile& p) {
  // value() supplies the default for a missing key but throws when the JSON is not an object.
  p.name = j.value("name", std::string());
  p.age = j.value("age", 0);
}

TEST(StringBackedStatTest, ObjectStatFollowsItsModel) {
  // Keys are written in sorted order, age before name, which makes the later comparison of whole
  // texts stable.
  ObjectStat<Profile> stat(R"({"age":3,"name":"Ann"})");
  EXPECT_EQ(stat.Model()->name, "Ann");
  stat.Model()->SetAge(4);
  EXPECT_EQ(stat.Current(), R"({"age":4,"name":"Ann"})");
  EXPECT_TRUE(stat.IsDirty());
  EXPECT_EQ(stat.GetStatType().Kind(), StatKind::ObservableModel);
  EXPECT_NE(stat.Get<std::shared_ptr<IObservableModel>>(), nullptr);
}

TEST(StringBackedStatTest, UnreadableTextGivesAFreshModelWithAWarning) {
  // Created before the stats, since the messages are logged while their constructors read the
  // text.
  Engine::LogCapture log;
  ListStat<int> notJson("[1,");
  EXPECT_EQ(notJson.Items()->Count(), 0u);
  ListStat<int> wrongItems(R"(["a"])");
  EXPECT_EQ(wrongItems.Items()->Count(), 0u);
  DictStat<std::string, int> notPairs("[1,2]");
  EXPECT_EQ(notPairs.Entries()->Count(), 0u);
  ObjectStat<Profile> wrongShape("[]");
  EXPECT_EQ(wrongShape.Model()->age, 0);
  // Four stats fail in four ways: cut-off JSON, a string where an int belongs, items that are not
  // pairs, and an array in place of an object. Each must log at least once, at either level.
  EXPECT_GE(log.Count(Engine::LogType::Warning) + log.Count(Engine::LogType::Error), 4u);
}

TEST(StatDictionaryTest, KeepsInsertionOrderAndPositionOnReplace) {
  StatDictionary stats;
  stats.Add("z", std::make_shared<IntStat>(0, 1));
  stats.Add("a", std::make_shared<BoolStat>(false));
  stats.Add("m", std::make_shared<StringStat>(""));
  // Set on an existing key swaps the stat but keeps its place, so "a" stays second and now reads
  // true.
  stats.Set("a", std::make_shared<BoolStat>(true));

  std::vector<std::string> keys;
  for (const auto& [key, stat] : stats) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_TRUE(stats["a"].Get<bool>());
  // Unlike std::map, looking up an unknown key throws and does not insert; Add likewise refuses a
  // key already present.
  EXPECT_THROW(stats["missing"], ZelkoUtils::KeyNotFoundException);
  EXPECT_THROW(stats.Add("z", std::make_shared<IntStat>(0, 1)), ZelkoUtils::ArgumentException);
}

// TempStats is static state shared by the whole process, so the fixture installs a new dictionary
// for each test.
class TempStatsTest : public ::testing::Test {
 protected:
  TempStatsTest() {
    auto stats = std::make_shared<StatDictionary>();
    stats->Add("hp", std::make_shared<IntStat>(0, 50, 10));
    stats->Add("speed", std::make_shared<FloatStat>(0.5f, 2.0f, 1.0f));
    // The maximum, 2 to the power 40, does not fit in 32 bits, so GetMax has to carry the full
    // width.
    stats->Add("score", std::make_shared<LongStat>(-1, 1LL << 40, 0));
    stats->Add("alive", std::make_shared<BoolStat>(true));
    TempStats::Initialize(stats);
  }
  // Takes the dictionary away again so that its stats do not carry over into the next test.
  ~TempStatsTest() override { TempStats::Initialize(nullptr); }
};

TEST_F(TempStatsTest, TypedAccessAndBounds) {
  // 80 is above the maximum of 50, so keyed writes are clamped just like direct ones.
  TempStats::Set("hp", 80);
  EXPECT_EQ(TempStats::Get<int>("hp"), 50);
  EXPECT_EQ(TempStats::GetMin<int>("hp"), 0);
  EXPECT_EQ(TempStats::GetMax<int>("hp"), 50);
  EXPECT_EQ(TempStats::GetMax<float>("speed"), 2.0f);
  EXPECT_EQ(TempStats::GetMax<std::int64_t>("score"), 1LL << 40);

  EXPECT_THROW(TempStats::GetMin<float>("hp"), InvalidCastException);    // an int stat
  EXPECT_THROW(TempStats::GetMin<bool>("alive"), InvalidCastException);  // no bounds for bool
  EXPECT_THROW(TempStats::Get<int>("nothing"), ZelkoUtils::KeyNotFoundException);
}

}  // namespace
}  // namespace MorStats
