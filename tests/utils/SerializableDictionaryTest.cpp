/*
 * Tests a dictionary that keeps insertion order and can be stored as two parallel arrays, one of
 * keys and one of values. OnBeforeSerialize fills the arrays from the entries; OnAfterDeserialize
 * rebuilds the entries from them and then drops them, unless an array is missing or the lengths
 * differ. The JSON conversion carries the same two arrays. Small subclasses supply the key, value
 * and stored types, and EntriesOf turns a dictionary into a list of pairs, so that comparisons
 * check order as well as content.
 */
#include "utils/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/LogCapture.h"

namespace {

using ZelkoUtils::ArgumentException;
using ZelkoUtils::KeyNotFoundException;
using ZelkoUtils::SerializableDictionary;
using ZelkoUtils::SerializableDictionaryBase;

class IntByName : public SerializableDictionary<std::string, int> {};

enum class Kind { Tap = 0, Drag = 1, Swipe = 2 };
// The bool values are there because std::vector<bool> hands out proxies instead of real
// references, which code written for other value types may not handle.
class FlagByKind : public SerializableDictionary<Kind, bool> {};

// Values are stored as text, to show that the stored slots go through GetValue/SetValue.
class IntStoredAsText : public SerializableDictionaryBase<std::string, int, std::string> {
 protected:
  // std::stoi throws when the text does not start with a number; the test of malformed data relies
  // on that to make a slot fail.
  int GetValue(const std::vector<std::string>& storage, int i) const override {
    return std::stoi(storage[static_cast<size_t>(i)]);
  }
  // Writes into an existing slot and does not grow the array, so the caller must have sized it
  // beforehand.
  void SetValue(std::vector<std::string>& storage, int i, const int& value) const override {
    storage[static_cast<size_t>(i)] = std::to_string(value);
  }
};

// The trait has to recognize classes derived from either template, also when the stored type
// differs from the value type.
static_assert(ZelkoUtils::IsSerializableDictionary<IntByName>);
static_assert(ZelkoUtils::IsSerializableDictionary<IntStoredAsText>);
static_assert(!ZelkoUtils::IsSerializableDictionary<std::vector<int>>);

using Entries = std::vector<std::pair<std::string, int>>;

template <class D>
Entries EntriesOf(const D& d) {
  Entries out;
  for (const auto& [key, value] : d) out.emplace_back(key, value);
  return out;
}

// Built with Add, so a key given twice throws ArgumentException instead of replacing the first
// value.
IntByName Make(const Entries& entries) {
  IntByName d;
  for (const auto& [key, value] : entries) d.Add(key, value);
  return d;
}

TEST(SerializableDictionary, KeepsInsertionOrderThroughRemoveReAddAndReplace) {
  IntByName d = Make({{"a", 1}, {"b", 2}, {"c", 3}});
  EXPECT_TRUE(d.Remove("b"));
  EXPECT_FALSE(d.Remove("b"));
  // A key added again goes to the end, not to its old place: a, b, c becomes a, c and then a, c,
  // b.
  d.Add("b", 20);
  d.Set("a", 10);  // replacing keeps the position
  d.Set("d", 4);   // writing a new key appends
  const Entries expected = {{"a", 10}, {"c", 3}, {"b", 20}, {"d", 4}};
  EXPECT_EQ(EntriesOf(d), expected);
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "c", "b", "d"}));
  EXPECT_EQ(d.Values(), (std::vector<int>{10, 3, 20, 4}));
  EXPECT_EQ(d.Count(), 4);
  EXPECT_FALSE(d.IsReadOnly());
}

TEST(SerializableDictionary, MissingKeyThroughIndexerThrowsAndChangesNothing) {
  IntByName d = Make({{"a", 1}});
  const IntByName& constD = d;
  EXPECT_THROW((void)constD["x"], KeyNotFoundException);
  // Unlike std::map, the non-const indexer does not insert a missing key, hence the count of 1
  // below.
  EXPECT_THROW((void)d["x"], KeyNotFoundException);
  EXPECT_EQ(d.Count(), 1);
  EXPECT_FALSE(d.ContainsKey("x"));
  EXPECT_EQ(d.TryGetValue("x"), std::nullopt);
  EXPECT_EQ(d.TryGetValue("a"), 1);
  d["a"] = 5;  // an existing entry can be written through the indexer
  EXPECT_EQ(constD["a"], 5);
}

TEST(SerializableDictionary, AddOfPresentKeyThrowsAndKeepsValue) {
  IntByName d = Make({{"a", 1}});
  // Only Set replaces a value; both forms of Add must refuse a present key.
  EXPECT_THROW(d.Add("a", 2), ArgumentException);
  EXPECT_THROW(d.Add(std::pair<std::string, int>{"a", 3}), ArgumentException);
  EXPECT_EQ(EntriesOf(d), (Entries{{"a", 1}}));
}

TEST(SerializableDictionary, PairMembersMatchKeyAndValue) {
  IntByName d = Make({{"a", 1}, {"b", 2}});
  EXPECT_TRUE(d.Contains({"a", 1}));
  EXPECT_FALSE(d.Contains({"a", 2}));
  EXPECT_FALSE(d.Contains({"z", 1}));
  // The pair form removes an entry only when the value matches too. With a stored as 1, the pair
  // {a, 2} leaves it in place.
  EXPECT_FALSE(d.Remove(std::pair<std::string, int>{"a", 2}));
  EXPECT_TRUE(d.ContainsKey("a"));
  EXPECT_TRUE(d.Remove(std::pair<std::string, int>{"a", 1}));
  EXPECT_EQ(EntriesOf(d), (Entries{{"b", 2}}));
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(EntriesOf(d).empty());
}

TEST(SerializableDictionary, CopyToWritesInOrderAndRefusesTooSmallArrays) {
  IntByName d = Make({{"a", 1}, {"b", 2}});
  Entries array(3, {"-", 0});
  // The entries must fit from the index on: 1 + 2 fills the three slots exactly, while 2 + 2 needs
  // a fourth. The slot before the index stays untouched.
  d.CopyTo(array, 1);
  EXPECT_EQ(array, (Entries{{"-", 0}, {"a", 1}, {"b", 2}}));
  EXPECT_THROW(d.CopyTo(array, 2), ArgumentException);
  EXPECT_THROW(d.CopyTo(array, -1), ArgumentException);
  EXPECT_THROW(d.CopyTo(array, 4), ArgumentException);
}

// The order index points into the entry list; copies must rebuild it rather than share the source's.
TEST(SerializableDictionary, CopiesAreIndependent) {
  // On the heap, so that the source can be destroyed before its copies are used; a copy still
  // pointing into the source's entries would then read freed memory.
  auto original = std::make_unique<IntByName>(Make({{"a", 1}, {"b", 2}}));
  IntByName copy = *original;
  IntByName assigned;
  // Gives the target content of its own, which the assignment has to replace and not merge.
  assigned.Add("z", 9);
  assigned = *original;
  original.reset();
  for (IntByName* d : {&copy, &assigned}) {
    // Each of these calls has to find its key through the copy's own index. Removing a leaves b,
    // which becomes 3, and the new a goes behind it.
    EXPECT_TRUE(d->Remove("a"));
    d->Set("b", 3);
    d->Add("a", 4);
    EXPECT_EQ(EntriesOf(*d), (Entries{{"b", 3}, {"a", 4}}));
  }
  // A move must leave the target with a working index as well. It receives b, a, so removing b
  // leaves a.
  IntByName moved = std::move(copy);
  EXPECT_TRUE(moved.Remove("b"));
  EXPECT_EQ(EntriesOf(moved), (Entries{{"a", 4}}));
}

TEST(SerializableDictionaryStoredForm, BeforeAndAfterRoundTripInOrder) {
  IntByName source = Make({{"c", 3}, {"a", 1}, {"b", 2}});
  // The arrays are absent, not empty, until OnBeforeSerialize creates them.
  EXPECT_FALSE(source.SerializedKeys().has_value());
  source.OnBeforeSerialize();
  ASSERT_TRUE(source.SerializedKeys() && source.SerializedValues());
  EXPECT_EQ(*source.SerializedKeys(), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(*source.SerializedValues(), (std::vector<int>{3, 1, 2}));

  // The stale entry shows that loading replaces the content and does not add to it.
  IntByName loaded = Make({{"stale", 0}});
  loaded.SetSerializedKeys(source.SerializedKeys());
  loaded.SetSerializedValues(source.SerializedValues());
  loaded.OnAfterDeserialize();
  EXPECT_EQ(EntriesOf(loaded), EntriesOf(source));
  // A successful load uses the arrays up.
  EXPECT_FALSE(loaded.SerializedKeys().has_value());
  EXPECT_FALSE(loaded.SerializedValues().has_value());
}

TEST(SerializableDictionaryStoredForm, DuplicateKeysLaterWins) {
  IntByName d;
  d.SetSerializedKeys(std::vector<std::string>{"a", "b", "a"});
  d.SetSerializedValues(std::vector<int>{1, 2, 3});
  d.OnAfterDeserialize();
  // The repeated key keeps its first place but takes the last value, so a comes before b and holds
  // 3.
  EXPECT_EQ(EntriesOf(d), (Entries{{"a", 3}, {"b", 2}}));
}

TEST(SerializableDictionaryStoredForm, MismatchedOrMissingArraysLeaveContentAndArrays) {
  IntByName d = Make({{"keep", 7}});
  d.SetSerializedKeys(std::vector<std::string>{"a", "b"});
  d.SetSerializedValues(std::vector<int>{1, 2, 3});
  // Two keys against three values: nothing is loaded, and the arrays stay as they were set instead
  // of being dropped.
  d.OnAfterDeserialize();
  EXPECT_EQ(EntriesOf(d), (Entries{{"keep", 7}}));
  EXPECT_EQ(d.SerializedKeys()->size(), 2u);
  EXPECT_EQ(d.SerializedValues()->size(), 3u);

  d.SetSerializedValues(std::nullopt);
  d.OnAfterDeserialize();
  EXPECT_EQ(EntriesOf(d), (Entries{{"keep", 7}}));
}

TEST(SerializableDictionaryStoredForm, StorageGoesThroughGetAndSetValue) {
  IntStoredAsText d;
  d.Add("x", 42);
  d.OnBeforeSerialize();
  EXPECT_EQ(*d.SerializedValues(), std::vector<std::string>{"42"});
  // The key array from OnBeforeSerialize is still set, so only the values are swapped; one key and
  // one value still match in length.
  d.SetSerializedValues(std::vector<std::string>{"7"});
  d.OnAfterDeserialize();
  EXPECT_EQ(d["x"], 7);
}

TEST(SerializableDictionaryJson, LayoutAndRoundTrip) {
  IntByName source = Make({{"b", 2}, {"a", 1}});
  const nlohmann::json j = source;
  EXPECT_EQ(j, nlohmann::json::parse(R"({"m_keys":["b","a"],"m_values":[2,1]})"));
  EXPECT_FALSE(source.SerializedKeys().has_value());  // writing JSON leaves the object as it was

  // Goes through real text, not just the JSON object in memory.
  const IntByName loaded = nlohmann::json::parse(j.dump()).get<IntByName>();
  EXPECT_EQ(EntriesOf(loaded), EntriesOf(source));

  FlagByKind flags;
  flags.Add(Kind::Swipe, true);
  flags.Add(Kind::Tap, false);
  // With no mapping of its own, an enum is written by nlohmann as its integer, so the keys are
  // stored as 2 and 0.
  const nlohmann::json fj = flags;
  const FlagByKind flagsBack = fj.get<FlagByKind>();
  EXPECT_EQ(flagsBack.Keys(), (std::vector<Kind>{Kind::Swipe, Kind::Tap}));
  EXPECT_EQ(flagsBack.Values(), (std::vector<bool>{true, false}));

  // The values are in the stored type, here text, and are converted while loading.
  const IntStoredAsText text =
      nlohmann::json::parse(R"({"m_keys":["n"],"m_values":["5"]})").get<IntStoredAsText>();
  EXPECT_EQ(text["n"], 5);
}

TEST(SerializableDictionaryJson, DuplicateKeysLaterWinsSilently) {
  Engine::LogCapture capture;
  const auto d = nlohmann::json::parse(R"({"m_keys":["a","b","a"],"m_values":[1,2,3]})").get<IntByName>();
  EXPECT_EQ(EntriesOf(d), (Entries{{"a", 3}, {"b", 2}}));
  // Duplicates are settled without a warning, unlike data of the wrong type.
  EXPECT_TRUE(capture.Lines().empty());
}

// Stored data is outside input: nothing here may throw, and the dictionary keeps what it had.
TEST(SerializableDictionaryJson, MalformedDataKeepsContent) {
  struct Case {
    const char* json;
    // False for arrays that are missing, null or of different lengths, which are passed over
    // quietly; true where the JSON has the wrong type, which logs one warning.
    bool warns;
  };
  const std::vector<Case> cases = {
      {R"({"m_keys":["a","b"],"m_values":[1,2,3]})", false},
      {R"({"m_keys":["a"]})", false},
      {R"({"m_keys":null,"m_values":[1]})", false},
      {R"({})", false},
      {R"({"m_keys":"a","m_values":[1]})", true},
      {R"({"m_keys":["a",2],"m_values":[1,2]})", true},
      {R"({"m_keys":["a"],"m_values":["one"]})", true},
      {R"([1,2])", true},
      {R"(7)", true},
  };
  for (const Case& c : cases) {
    // A new capture and dictionary for each case, so that neither warnings nor entries carry over.
    Engine::LogCapture capture;
    IntByName d = Make({{"keep", 7}});
    EXPECT_NO_THROW(nlohmann::json::parse(c.json).get_to(d)) << c.json;
    EXPECT_EQ(EntriesOf(d), (Entries{{"keep", 7}})) << c.json;
    EXPECT_EQ(capture.Count(Engine::LogType::Warning), c.warns ? 1u : 0u) << c.json;
  }

  // A slot the subclass cannot convert aborts the whole load.
  Engine::LogCapture capture;
  IntStoredAsText text;
  text.Add("keep", 7);
  // The first slot converts to 1 and the second makes std::stoi throw. Key a must not appear
  // either, so a load that fails halfway leaves no partial content.
  EXPECT_NO_THROW(nlohmann::json::parse(R"({"m_keys":["a","b"],"m_values":["1","abc"]})").get_to(text));
  EXPECT_EQ(text.Keys(), std::vector<std::string>{"keep"});
  EXPECT_EQ(text["keep"], 7);
  EXPECT_EQ(capture.Count(Engine::LogType::Warning), 1u);
}

}  // namespace
