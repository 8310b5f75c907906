/*
 * Checks KeyValueStore and the StorageImage text format over a memory backend whose image, write
 * count and failures the tests control. A store loads its image while it is being constructed and
 * writes it back on Save, so most round trips save one store and build a second from the saved
 * image. The corrupt-image cases follow the other path: the bad image is set aside, one error is
 * logged and the store starts empty, or refuses to save if setting aside fails. A LogCapture must
 * therefore exist before any store whose first load is expected to log.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/log/LogCapture.h"
#include "engine/storage/MemoryStorageBackend.h"
#include "tests/support/CommaDecimalLocale.h"

namespace Engine {
namespace {

using Values = StorageImage::Values;

// A store over a memory backend the test can still reach.
struct MemoryStore {
  // The image has to be set before the store is built, because the constructor already loads it.
  // The raw pointer is taken before ownership moves into the store.
  explicit MemoryStore(std::optional<std::string> image = std::nullopt) {
    auto owned = std::make_unique<MemoryStorageBackend>();
    owned->SetImage(std::move(image));
    backend = owned.get();
    store = std::make_unique<KeyValueStore>(std::move(owned));
  }
  // Not owned: it points into the backend that the store holds, so it is valid only as long as
  // that store lives.
  MemoryStorageBackend* backend;
  std::unique_ptr<KeyValueStore> store;
};

// What a fresh process would see after this store saved.
MemoryStore Reloaded(MemoryStore& saved) {
  EXPECT_TRUE(saved.store->Save());
  // The second store gets a backend of its own, so later changes to either store do not show in
  // the other.
  return MemoryStore(saved.backend->Image());
}

// Comparing bits tells -0.0f from 0.0f, which == treats as equal.
uint32_t Bits(float value) {
  return std::bit_cast<uint32_t>(value);
}

TEST(KeyValueStoreTest, AllThreeTypesSurviveAReloadUnderAwkwardKeys) {
  // The key with a NUL passes its length, 10, because construction from a plain literal would stop
  // at the NUL and test only "nul".
  const std::vector<std::string> keys = {"plain",
                                         "",
                                         "with \"quotes\"",
                                         "line\nbreak\r\n",
                                         "tab\tand\\backslash",
                                         "\xC3\xBC\xF0\x9F\x8E\xAE",
                                         "{\"int\":1}",
                                         std::string("nul\0inside", 10),
                                         std::string(5000, 'k'),
                                         "/path/like.key"};
  MemoryStore first;
  int n = 0;
  for (const auto& key : keys) {
    // The suffixes give each key three separate entries, one per type, so ten keys make 30
    // entries. The ints run from -999 upwards, which covers negative values.
    first.store->SetInt(key + "#i", ++n - 1000);
    first.store->SetFloat(key + "#f", static_cast<float>(n) / 3.0f);
    first.store->SetString(key + "#s", key + " \x01\x7F value \"" + std::string("\0", 1));
  }
  MemoryStore second = Reloaded(first);
  EXPECT_EQ(second.store->Count(), keys.size() * 3);
  n = 0;
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    ++n;
    EXPECT_EQ(second.store->GetInt(key + "#i"), n - 1000);
    EXPECT_EQ(Bits(second.store->GetFloat(key + "#f")), Bits(static_cast<float>(n) / 3.0f));
    EXPECT_EQ(second.store->GetString(key + "#s"), key + " \x01\x7F value \"" + std::string("\0", 1));
  }
}

TEST(KeyValueStoreTest, FloatsRoundTripBitForBit) {
  // These 16 values cover signed zeros, the smallest normal and denormal numbers, both extremes,
  // the infinities and NaN; random values fill the rest.
  std::vector<float> values = {0.0f,
                               -0.0f,
                               0.1f,
                               1.5f,
                               -2.75f,
                               3.14159265f,
                               16777216.0f,
                               1e-30f,
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  // The fixed seed yields the same sequence in each run, so a failing value can be reproduced.
  std::mt19937 random(12345);
  while (values.size() < 20000) {
    // Reinterpreting random bits spreads the values over all exponents, denormals included, which
    // a uniform range of numbers would hardly reach.
    float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // NaNs are left out because the image holds just the text "NaN", which cannot carry a
    // particular bit pattern; the single NaN above is checked with isnan.
    if (!std::isnan(value)) values.push_back(value);
  }
  MemoryStore first;
  for (size_t i = 0; i < values.size(); ++i) first.store->SetFloat(std::to_string(i), values[i]);
  MemoryStore second = Reloaded(first);
  for (size_t i = 0; i < values.size(); ++i) {
    // The default of 42 exposes a lost entry: with the usual default of 0, a missing key "0" would
    // pass as its expected 0.0f.
    float back = second.store->GetFloat(std::to_string(i), 42.0f);
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      ASSERT_EQ(Bits(back), Bits(values[i])) << "value " << values[i];
    }
  }
}

TEST(KeyValueStoreTest, ImageIsTheVersionedJsonObjectWithShortFloats) {
  MemoryStore memory;
  memory.store->SetInt("lives", 5);
  memory.store->SetFloat("volume", 0.1f);
  memory.store->SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
  memory.store->SetString("name", "Ann");
  ASSERT_TRUE(memory.store->Save());
  const std::string& image = *memory.backend->Image();
  // JSON has no number for NaN, so it is stored as text under the float type. Comparing parsed
  // trees ignores whitespace and key order, which another test pins down.
  EXPECT_EQ(nlohmann::json::parse(image), nlohmann::json::parse(R"({"format":1,"values":{
      "lives":{"int":5},"volume":{"float":0.1},"broken":{"float":"NaN"},"name":{"string":"Ann"}}})"));
  EXPECT_NE(image.find("0.1"), std::string::npos);
  // Printing 0.1f with the digits of a double gives 0.10000000149011612, which contains this text;
  // the shortest form that reads back as the same float is 0.1.
  EXPECT_EQ(image.find("0.100000"), std::string::npos);
}

// A save joins the entries the store keeps encoded: after any run of changes that must be the very image
// of its values, as a whole encoding would write it.
TEST(KeyValueStoreTest, TheSavedImageIsAlwaysTheWholeEncodingOfTheValues) {
  // Starting from a loaded image matters: its entries were not set through this store, yet they
  // must be joined, changed and deleted like the others.
  MemoryStore memory(StorageImage::Encode({{"kept", 1}, {"gone", 2.5f}, {"changed", std::string("old")}}));
  KeyValueStore& store = *memory.store;
  // The steps build on each other and each is followed by a save. They replace a value, delete a
  // key, change an int to a float, insert, clear everything, reload and insert again, so a stale
  // encoded entry would show in the next image.
  const std::vector<std::function<void()>> steps = {
      [&] { store.SetString("changed", "new \"quoted\"\n"); },
      [&] { store.DeleteKey("gone"); },
      [&] { store.SetFloat("kept", -0.0f); },
      [&] { store.SetInt("\u00e9t\u00e9", -7); },
      [&] { store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()); },
      [&] { store.DeleteAll(); },
      [&] { store.SetInt("after", 3); },
      [&] { store.Load(); },
      [&] { store.SetString("again", ""); },
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i]();
    ASSERT_TRUE(store.Save());
    std::string error;
    auto saved = StorageImage::Decode(*memory.backend->Image(), &error);
    ASSERT_TRUE(saved) << error;
    // Decoding and encoding again from scratch must give the same bytes, so order, separators and
    // escapes are all compared, not just the values.
    EXPECT_EQ(*memory.backend->Image(), StorageImage::Encode(*saved));
    // Equal counts together with each saved key being present mean that the store and the image
    // hold the same set of keys.
    EXPECT_EQ(saved->size(), store.Count());
    for (const auto& [key, value] : *saved) EXPECT_TRUE(store.HasKey(key)) << key;
  }
  // The text is the JSON dump with one tab a level that stores have always written.
  std::string awkward = "\u00e9 \"q\" \\ \x7f";
  for (char c = 1; c < 0x20; ++c) awkward += c;
  const nlohmann::json tree = {{"format", 1},
                               {"values",
                                {{"a", {{"int", -7}}},
                                 {awkward, {{"float", 0.1}}},
                                 {"c", {{"string", awkward}}},
                                 {"d", {{"float", "-Infinity"}}}}}};
  // The library keeps object keys sorted, so Encode must emit sorted keys too: the awkward key
  // starts with byte 0xC3 and comes after "d", although it is listed second here.
  EXPECT_EQ(StorageImage::Encode(
                {{"a", -7}, {awkward, 0.1f}, {"c", awkward}, {"d", -std::numeric_limits<float>::infinity()}}),
            tree.dump(1, '\t') + "\n");
  // An empty store is a separate layout case, since the library dumps an empty object as {} with
  // no line break inside.
  EXPECT_EQ(StorageImage::Encode({}),
            nlohmann::json({{"format", 1}, {"values", nlohmann::json::object()}}).dump(1, '\t') + "\n");
}

TEST(KeyValueStoreTest, ImageNeverFollowsTheProcessLocale) {
  ::Testing::CommaDecimalLocale locale;
  const char* chosen = locale.Name();
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed or can be compiled";
  MemoryStore first;
  first.store->SetFloat("f", 1.5f);
  MemoryStore second = Reloaded(first);
  // Saving, reloading and reading all happen while the comma locale is active; the results are
  // held in locals and judged after it is restored. A number that followed the locale would appear
  // as 1,5.
  std::string image = *first.backend->Image();
  float back = second.store->GetFloat("f");
  locale.Restore();
  EXPECT_NE(image.find("1.5"), std::string::npos) << chosen;
  EXPECT_EQ(back, 1.5f) << chosen;
}

TEST(KeyValueStoreTest, KeyOfAnotherTypeReadsAsTheDefaultAndSetChangesTheType) {
  MemoryStore memory;
  KeyValueStore& store = *memory.store;
  store.SetInt("k", 7);
  // There is no conversion between types: the int 7 is not read as 7.0f, the caller's default
  // comes back instead.
  EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("k", "none"), "none");
  EXPECT_EQ(store.GetInt("missing", -1), -1);
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");

  store.SetString("k", "seven");
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k"), "seven");
  MemoryStore reloaded = Reloaded(memory);
  EXPECT_EQ(reloaded.store->GetString("k"), "seven");
  EXPECT_EQ(reloaded.store->GetInt("k", -1), -1);
}

TEST(KeyValueStoreTest, DeleteKeyAndDeleteAllPersist) {
  MemoryStore memory;
  KeyValueStore& store = *memory.store;
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "3");
  store.DeleteKey("b");
  store.DeleteKey("never there");
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  MemoryStore reloaded = Reloaded(memory);
  EXPECT_TRUE(reloaded.store->HasKey("a"));
  EXPECT_FALSE(reloaded.store->HasKey("b"));
  EXPECT_TRUE(reloaded.store->HasKey("c"));

  store.DeleteAll();
  EXPECT_EQ(store.Count(), 0u);
  // Reloaded saves first, so this checks that the cleared state reaches the image and the old
  // entries do not return.
  EXPECT_EQ(Reloaded(memory).store->Count(), 0u);
}

TEST(KeyValueStoreTest, OnlyRealChangesMakeTheStoreDirtyAndCleanSavesWriteNothing) {
  MemoryStore memory;
  KeyValueStore& store = *memory.store;
  EXPECT_FALSE(store.IsDirty());
  store.SetInt("a", 1);
  store.SetFloat("f", 0.0f);
  EXPECT_TRUE(store.IsDirty());
  ASSERT_TRUE(store.SaveIfDirty());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(memory.backend->WriteCount(), 1);

  store.SetInt("a", 1);
  store.DeleteKey("missing");
  EXPECT_FALSE(store.IsDirty());
  // With nothing to write, SaveIfDirty still reports success; the unchanged write count proves
  // that the backend was not touched.
  EXPECT_TRUE(store.SaveIfDirty());
  EXPECT_EQ(memory.backend->WriteCount(), 1);

  store.SetFloat("f", -0.0f);  // equal as numbers, yet a different stored value
  EXPECT_TRUE(store.IsDirty());
  // This save clears the dirty flag, without which the check after the next change would pass
  // whatever SetFloat did.
  store.Save();
  store.SetFloat("a", 1.0f);  // same number, other type
  EXPECT_TRUE(store.IsDirty());
}

TEST(KeyValueStoreTest, LoadDropsUnsavedChanges) {
  MemoryStore memory;
  memory.store->SetInt("kept", 1);
  ASSERT_TRUE(memory.store->Save());
  memory.store->SetInt("kept", 2);
  memory.store->SetInt("unsaved", 3);
  // Load replaces the whole content: the changed key returns to its saved 1, the key that was
  // never saved disappears, and the store counts as clean.
  EXPECT_TRUE(memory.store->Load());
  EXPECT_FALSE(memory.store->IsDirty());
  EXPECT_EQ(memory.store->GetInt("kept"), 1);
  EXPECT_FALSE(memory.store->HasKey("unsaved"));
}

TEST(KeyValueStoreTest, FailedWriteReportsFalseStaysDirtyAndLogsOncePerRunOfFailures) {
  MemoryStore memory;
  LogCapture log;
  memory.backend->SetWriteError("disk full");
  memory.store->SetInt("score", 10);
  EXPECT_FALSE(memory.store->Save());
  EXPECT_FALSE(memory.store->SaveIfDirty());
  memory.store->SetInt("score", 11);
  EXPECT_FALSE(memory.store->SaveIfDirty());
  EXPECT_TRUE(memory.store->IsDirty());
  // Three attempts failed, yet one error was logged. A new value set between failures does not
  // start a new run; only a successful save does.
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_NE(log.Texts(LogType::Error)[0].find("memory storage"), std::string::npos);
  EXPECT_NE(log.Texts(LogType::Error)[0].find("disk full"), std::string::npos);
  EXPECT_FALSE(memory.backend->Image().has_value());

  memory.backend->SetWriteError("");
  EXPECT_TRUE(memory.store->SaveIfDirty());
  EXPECT_FALSE(memory.store->IsDirty());
  // The value set during the failures, 11, is what gets written, so failed saves lose nothing that
  // is still in memory.
  EXPECT_EQ(MemoryStore(memory.backend->Image()).store->GetInt("score"), 11);

  memory.backend->SetWriteError("disk full again");
  memory.store->SetInt("score", 12);
  EXPECT_FALSE(memory.store->Save());
  // The successful save ended the first run of failures, so this failure is logged again and the
  // total becomes 2.
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

// The name becomes the suffix of the generated test name, so it must be unique and made of
// letters, digits and underscores.
struct CorruptCase {
  const char* name;
  std::string image;
};

class KeyValueStoreCorruptTest : public testing::TestWithParam<CorruptCase> {};

TEST_P(KeyValueStoreCorruptTest, IsKeptAsideReportedOnceAndTheStoreStartsEmpty) {
  LogCapture log;
  MemoryStore memory(GetParam().image);
  EXPECT_EQ(memory.store->Count(), 0u);
  EXPECT_FALSE(memory.store->IsDirty());
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  const std::string line = log.Texts(LogType::Error)[0];
  EXPECT_NE(line.find("memory storage is unreadable"), std::string::npos) << line;
  EXPECT_NE(line.find("kept it as memory slot 1"), std::string::npos) << line;
  ASSERT_EQ(memory.backend->KeptAside().size(), 1u);
  EXPECT_EQ(memory.backend->KeptAside()[0], GetParam().image);

  memory.store->SetInt("fresh", 1);
  EXPECT_TRUE(memory.store->Save());
  EXPECT_EQ(MemoryStore(memory.backend->Image()).store->GetInt("fresh"), 1);
  // Saving new values must leave the set-aside copy as it was, since it is all that remains of the
  // user's unreadable data.
  EXPECT_EQ(memory.backend->KeptAside()[0], GetParam().image);
}

// A valid image with one entry of each type. The truncated case keeps its first half and the
// trailing_garbage case adds one brace, so only that damage can be the cause of the rejection.
const std::string kGood = R"({"format":1,"values":{"a":{"int":1},"b":{"float":2.5},"c":{"string":"x"}}})";

// The cases go from text that is not JSON, through a wrong outer structure, to single bad values.
// One bad entry condemns the whole image. The numeric ones sit just past the limits: 2147483648 is
// one more than the largest int, and 1e39 exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Images, KeyValueStoreCorruptTest,
    testing::Values(CorruptCase{"garbage", "\x89PNG not json at all"}, CorruptCase{"empty", ""},
                    CorruptCase{"truncated", kGood.substr(0, kGood.size() / 2)},
                    CorruptCase{"trailing_garbage", kGood + "}"}, CorruptCase{"array", "[1,2,3]"},
                    CorruptCase{"no_format", R"({"values":{}})"},
                    CorruptCase{"unknown_format", R"({"format":2,"values":{}})"},
                    CorruptCase{"format_as_text", R"({"format":"1","values":{}})"},
                    CorruptCase{"values_not_object", R"({"format":1,"values":[]})"},
                    CorruptCase{"value_not_object", R"({"format":1,"values":{"a":5}})"},
                    CorruptCase{"int_as_text", R"({"format":1,"values":{"a":{"int":"5"}}})"},
                    CorruptCase{"int_with_fraction", R"({"format":1,"values":{"a":{"int":1.5}}})"},
                    CorruptCase{"int_too_big", R"({"format":1,"values":{"a":{"int":2147483648}}})"},
                    CorruptCase{"float_as_null", R"({"format":1,"values":{"a":{"float":null}}})"},
                    CorruptCase{"float_out_of_range", R"({"format":1,"values":{"a":{"float":1e39}}})"},
                    CorruptCase{"string_as_number", R"({"format":1,"values":{"a":{"string":3}}})"},
                    CorruptCase{"two_types", R"({"format":1,"values":{"a":{"int":1,"string":"1"}}})"},
                    CorruptCase{"unknown_type", R"({"format":1,"values":{"a":{"bool":true}}})"},
                    CorruptCase{"invalid_utf8", "{\"format\":1,\"values\":{\"a\":{\"string\":\"\xFF\"}}}"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST(KeyValueStoreTest, ValuesAtTheEdgesOfTheirTypesAreAccepted) {
  // Counterpart of the corrupt cases: a float written without a fraction, the exact int limits and
  // an unknown top-level member, "future", must not cause rejection.
  MemoryStore memory(
      R"({"format":1,"values":{"min":{"int":-2147483648},"max":{"int":2147483647},"whole":{"float":3},
          "top":{"float":3.4028235e38},"inf":{"float":"-Infinity"},"empty":{"string":""}},"future":true})");
  KeyValueStore& store = *memory.store;
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("whole"), 3.0f);
  EXPECT_EQ(store.GetFloat("top"), std::numeric_limits<float>::max());
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_TRUE(memory.backend->KeptAside().empty());
}

TEST(KeyValueStoreTest, UnreadableImageThatCannotBeKeptAsideIsNeverOverwritten) {
  // The failure must be in place before the store's first load.
  auto owned = std::make_unique<MemoryStorageBackend>("not json");
  owned->SetKeepAsideError("read-only medium");
  // Taken before the move, because the test inspects the backend after the store has become its
  // owner.
  MemoryStorageBackend* backend = owned.get();
  LogCapture log;
  KeyValueStore store(std::move(owned));

  EXPECT_FALSE(store.CanSave());
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  const std::string line = log.Texts(LogType::Error)[0];
  EXPECT_NE(line.find("read-only medium"), std::string::npos) << line;
  EXPECT_NE(line.find("will not save"), std::string::npos) << line;

  store.SetInt("a", 1);
  EXPECT_EQ(store.GetInt("a"), 1);
  // The store works in memory but refuses to write, since a save would destroy the only copy of
  // the unreadable image. The refusals add no further log lines.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.SaveIfDirty());
  EXPECT_EQ(backend->WriteCount(), 0);
  EXPECT_EQ(backend->Image(), "not json");
  EXPECT_EQ(log.Count(LogType::Error), 1u);

  // With no image left there is nothing to protect, so a fresh Load lifts the ban on saving.
  backend->SetImage(std::nullopt);
  EXPECT_TRUE(store.Load());
  EXPECT_TRUE(store.CanSave());
}

TEST(KeyValueStoreTest, FailedReadIsTreatedLikeACorruptImage) {
  LogCapture log;
  auto owned = std::make_unique<MemoryStorageBackend>("{}");
  owned->SetReadError("I/O error");
  MemoryStorageBackend* backend = owned.get();
  KeyValueStore store(std::move(owned));
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_NE(log.Texts(LogType::Error)[0].find("(I/O error)"), std::string::npos);
  // The image is set aside even though it could not be read, and because that worked the store may
  // save again.
  EXPECT_EQ(backend->KeptAside().size(), 1u);
  EXPECT_TRUE(store.CanSave());
}

TEST(KeyValueStoreTest, TextThatIsNotUtf8IsRefusedRatherThanStoredMangled) {
  MemoryStore memory;
  LogCapture log;
  KeyValueStore& store = *memory.store;
  // The four refusals differ in kind: bytes that never occur in UTF-8, an overlong form of NUL,
  // the encoded surrogate U+D800, and a key that ends after a lead byte. Each one logs its own
  // error.
  store.SetString("bad", "\xFF\xFE");
  store.SetString("overlong", "\xC0\x80");
  store.SetString("surrogate", "\xED\xA0\x80");
  store.SetInt("\xC3", 1);
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(log.Count(LogType::Error), 4u);

  store.SetString("good", "\xF4\x8F\xBF\xBF");  // U+10FFFF, the last code point
  EXPECT_TRUE(store.HasKey("good"));
}

TEST(KeyValueStoreTest, NullBackendMeansAnEmptyStoreInMemory) {
  KeyValueStore store(nullptr);
  store.SetInt("a", 1);
  // Without a backend Save still reports success, so callers need no special case for a store that
  // lives in memory only.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("a"), 1);
}

}  // namespace
}  // namespace Engine
