/*
 * Checks that plain structs written as JSON read back to equal values, and that unreadable text
 * gives an empty optional and a logged error instead of an exception. Small structs, made
 * serialisable by nlohmann macros, act as the payload, and Sample() fills one with awkward values
 * for the round-trip, failure and overwrite tests. Tests that count log lines create their
 * LogCapture before the first call they measure, because the expected counts cover the whole test.
 */
#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "engine/log/LogCapture.h"
#include "tests/support/CommaDecimalLocale.h"

namespace Engine {
namespace {

// Nested payload. Its defaults are not zero or empty, so a field that kept its default can be told
// from one that was merely zeroed.
struct Inner {
  int count = 2;
  std::string label = "inner";
  bool operator==(const Inner&) const = default;
};
// The WITH_DEFAULT form takes an absent key from a default-constructed object instead of throwing.
// A field added to the struct must be listed here too, or it is silently left out of the text.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Inner, count, label)

struct Record {
  int level = 1;
  float volume = 0.8f;
  double seconds = 0.25;
  bool sound = true;
  std::string name = "player";
  std::vector<int> scores;
  std::map<std::string, int> counts;
  Inner inner;
  bool operator==(const Record&) const = default;
};
// The listed member names become the JSON keys, and the literal texts in the tests below depend on
// that spelling.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, level, volume, seconds, sound, name, scores, counts,
                                                inner)

struct Floats {
  // Compared by bit pattern in the test rather than with ==, which would treat -0.0 and 0.0 as
  // equal and hide a lost sign.
  std::vector<float> floats;
  std::vector<double> doubles;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Floats, floats, doubles)

Record Sample() {
  Record record;
  record.level = -7;
  record.volume = 0.1f;
  // Far below the smallest float, so a detour through float would turn it into 0 and break the
  // round trip.
  record.seconds = 1e-300;
  record.sound = false;
  // The NUL is added as a one-character std::string because a plain literal would be cut off
  // there. The last two bytes are one valid UTF-8 character, so the parser accepts them.
  record.name = "quote \" backslash \\ newline \n nul " + std::string(1, '\0') + " \xC3\xA9";
  record.scores = {3, 1, 2};
  record.counts = {{"b", 2}, {"a", 1}};
  record.inner = {5, "deep"};
  return record;
}

TEST(JsonUtilityTest, RecordsRoundTripCompactAndPretty) {
  const Record record = Sample();
  for (bool pretty : {false, true}) {
    SCOPED_TRACE(pretty ? "pretty" : "compact");
    std::string text = JsonUtility::ToJson(record, pretty);
    // The name contains a newline, but JSON escapes it inside strings, so a raw line break in the
    // text can come only from pretty printing.
    EXPECT_EQ(text.find('\n') != std::string::npos, pretty) << text;
    if (pretty) {
      EXPECT_NE(text.find("\n    \"counts\""), std::string::npos) << text;
    }
    std::optional<Record> back = JsonUtility::FromJson<Record>(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, record);
  }
}

TEST(JsonUtilityTest, FloatsAndDoublesRoundTripBitForBit) {
  Floats values;
  values.floats = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()};
  values.doubles = {0.1, -0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
  std::mt19937_64 random(99);
  // Only the float count ends the loop. Non-finite values are dropped separately for each type, so
  // the two vectors can end with different sizes and need their own loops below.
  while (values.floats.size() < 5000) {
    // Reinterpreting random bits reaches the whole exponent range, subnormals included. Infinity
    // and NaN patterns are skipped because JSON has no number for them.
    auto f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    auto d = std::bit_cast<double>(random());
    if (std::isfinite(f)) values.floats.push_back(f);
    if (std::isfinite(d)) values.doubles.push_back(d);
  }
  std::optional<Floats> back = JsonUtility::FromJson<Floats>(JsonUtility::ToJson(values));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->floats.size(), values.floats.size());
  ASSERT_EQ(back->doubles.size(), values.doubles.size());
  for (size_t i = 0; i < values.floats.size(); ++i) {
    ASSERT_EQ(std::bit_cast<uint32_t>(back->floats[i]), std::bit_cast<uint32_t>(values.floats[i])) << i;
  }
  for (size_t i = 0; i < values.doubles.size(); ++i) {
    ASSERT_EQ(std::bit_cast<uint64_t>(back->doubles[i]), std::bit_cast<uint64_t>(values.doubles[i])) << i;
  }
}

TEST(JsonUtilityTest, TextNeverFollowsTheProcessLocale) {
  ::Testing::CommaDecimalLocale locale;
  const char* chosen = locale.Name();
  // GTEST_SKIP returns from the test, so the null name is not streamed further down.
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed or can be compiled";
  Record record;
  record.volume = 1.5f;
  record.seconds = 2.25;
  std::string text = JsonUtility::ToJson(record);
  std::optional<Record> back = JsonUtility::FromJson<Record>(R"({"volume":0.5,"seconds":1e-3})");
  // Both conversions have to run before this call, while the comma locale is active. The checks
  // and their messages then run under the restored one.
  locale.Restore();
  EXPECT_NE(text.find("\"volume\":1.5"), std::string::npos) << chosen << " " << text;
  EXPECT_NE(text.find("\"seconds\":2.25"), std::string::npos) << chosen << " " << text;
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->volume, 0.5f);
  EXPECT_EQ(back->seconds, 1e-3);
}

TEST(JsonUtilityTest, MissingFieldsKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  std::optional<Record> empty = JsonUtility::FromJson<Record>("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, Record{});

  // "Level" differs from "level" only in case and must count as unknown, so the result is 3 and
  // not 9. The inner object names just its label, so inner.count stays at 2.
  std::optional<Record> partial =
      JsonUtility::FromJson<Record>(R"({"level":3,"inner":{"label":"x"},"unknown":[1,2],"Level":9})");
  ASSERT_TRUE(partial.has_value());
  Record expected;
  expected.level = 3;
  expected.inner.label = "x";
  EXPECT_EQ(*partial, expected);
}

struct BadText {
  const char* name;
  const char* text;
  const char* reason;  // a piece of the logged line
};

class JsonUtilityBadTextTest : public testing::TestWithParam<BadText> {};

// Feeds each text to both readers, FromJson and FromJsonOverwrite, which is why two errors are
// expected, both carrying the reason.
TEST_P(JsonUtilityBadTextTest, GivesNothingAndLogsOneErrorWithTheReason) {
  LogCapture log;
  EXPECT_FALSE(JsonUtility::FromJson<Record>(GetParam().text).has_value());
  Record untouched = Sample();
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite(GetParam().text, untouched));
  // A failed overwrite must leave the target as it was. In the bad_nested case level is a valid 2
  // and only inner.count fails, so writing fields straight into the target would leave it half
  // changed.
  EXPECT_EQ(untouched, Sample());
  ASSERT_EQ(log.Count(LogType::Error), 2u);
  for (const std::string& line : log.Texts(LogType::Error)) {
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  }
}

// Broken syntax gives "parse error", valid JSON whose top level is not an object gives the value()
// message, and a field of the wrong type gives "type must be". These pieces are nlohmann's own
// wording, so a library update may require changes here. The first member becomes the test's name
// suffix and must be unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonUtilityBadTextTest,
    testing::Values(BadText{"empty", "", "parse error"}, BadText{"not_json", "level: 3", "parse error"},
                    BadText{"truncated", R"({"level":3,"na)", "parse error"},
                    BadText{"trailing", R"({"level":3} {})", "parse error"},
                    BadText{"comment", "{} // note", "parse error"},
                    BadText{"invalid_utf8", "{\"name\":\"\xFF\"}", "parse error"},
                    BadText{"array", "[1,2]", "cannot use value() with array"},
                    BadText{"number", "5", "cannot use value() with number"},
                    BadText{"text_for_int", R"({"level":"three"})", "type must be number"},
                    BadText{"null_for_float", R"({"volume":null})", "type must be number"},
                    BadText{"number_for_string", R"({"name":5})", "type must be string"},
                    BadText{"object_for_array", R"({"scores":{}})", "type must be array"},
                    BadText{"bad_nested", R"({"level":2,"inner":{"count":[]}})", "type must be number"}),
    [](const testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

TEST(JsonUtilityTest, OverwriteChangesOnlyTheNamedFieldsEvenInsideNestedRecords) {
  Record record = Sample();
  // An array is replaced, not appended to: scores goes from {3, 1, 2} to {8}. inner.label is not
  // named in the text and stays "deep".
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"level":40,"inner":{"count":9},"scores":[8]})", record));
  Record expected = Sample();
  expected.level = 40;
  expected.inner.count = 9;
  expected.scores = {8};
  EXPECT_EQ(record, expected);

  ASSERT_TRUE(JsonUtility::FromJsonOverwrite("{}", record));
  EXPECT_EQ(record, expected);
}

TEST(JsonUtilityTest, ParseGivesTheValueOrLogsWhy) {
  LogCapture log;
  std::optional<nlohmann::json> value = JsonUtility::Parse(R"( {"a":[1,2.5,"x",null,true]} )");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ((*value)["a"][1], 2.5);
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_FALSE(JsonUtility::Parse("{\"a\":").has_value());
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  // The text has five characters, so the missing value is noticed at the end of input, reported as
  // column 6.
  EXPECT_NE(log.Texts(LogType::Error)[0].find("line 1, column 6"), std::string::npos)
      << log.Texts(LogType::Error)[0];
}

TEST(JsonUtilityTest, NestingIsLimitedSoHostileTextCannotExhaustTheStack) {
  // A depth of 3 gives "[[[]]]", so the text is well formed and nesting is the sole ground for
  // refusing it.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  LogCapture log;
  EXPECT_TRUE(JsonUtility::Parse(nested(JsonUtility::kMaxDepth)).has_value());
  EXPECT_FALSE(JsonUtility::Parse(nested(JsonUtility::kMaxDepth + 1)).has_value());
  std::string objects;
  // Objects nested 200000 deep go through FromJson, which shows that the limit covers that route
  // as well as Parse.
  for (int i = 0; i < 200000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(JsonUtility::FromJson<Record>(objects + "1" + std::string(200000, '}')).has_value());
  EXPECT_FALSE(JsonUtility::Parse(nested(300000)).has_value());
  EXPECT_EQ(log.Count(LogType::Error), 3u);
  // The number is spelled out here, so a change to kMaxDepth has to be repeated in this text.
  EXPECT_TRUE(log.Contains("nested deeper than 256 levels"));
}

TEST(JsonUtilityTest, WritingNeverThrowsOnBadStringsOrNumbersWithoutAJsonForm) {
  LogCapture log;
  Record record;
  record.name = "bad \xFF byte";
  // NaN is written as null. Such text does not read back into a float, as the null_for_float case
  // above shows.
  record.volume = std::numeric_limits<float>::quiet_NaN();
  std::string text = JsonUtility::ToJson(record);
  // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_NE(text.find("bad \xEF\xBF\xBD byte"), std::string::npos) << text;
  EXPECT_NE(text.find("\"volume\":null"), std::string::npos) << text;
  // One warning is expected for the whole call, although the record holds both a bad byte and a
  // NaN.
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

}  // namespace
}  // namespace Engine
