/*
 * Exercises the JSON reader by parsing text and looking at the values through typed accessors or
 * written back as compact JSON. The reader forgives some mistakes, such as malformed numbers or
 * text after the first value, but an unclosed container or a broken unicode escape makes the whole
 * result null. The text form of a value, meant for plain strings, is tested apart from its JSON
 * form.
 */
#include "utils/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "utils/JsonObject.h"

namespace ZelkoUtils {
namespace {

TEST(Json, ReadsEachKindOfValue) {
  const JsonValue value =
      Json::Deserialize(R"({"a": 1, "b": 1.5, "c": [true, null, "s"], "d": {"e": false}})");
  ASSERT_TRUE(value.IsObject());
  const JsonObject& object = value.AsObject();
  ASSERT_EQ(object.size(), 4u);
  // Members are listed in the order of the text.
  EXPECT_EQ(object.Members()[0].first, "a");
  ASSERT_TRUE(object.Find("a")->IsInteger());
  EXPECT_EQ(object.Find("a")->AsInteger(), 1);
  ASSERT_TRUE(object.Find("b")->IsDouble());
  EXPECT_EQ(object.Find("b")->AsDouble(), 1.5);
  const auto& list = object.Find("c")->AsArray();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].IsBool() && list[0].AsBool());
  EXPECT_TRUE(list[1].IsNull());
  EXPECT_EQ(list[2].AsString(), "s");
  EXPECT_FALSE(object.Find("d")->AsObject().Find("e")->AsBool());
}

TEST(Json, NumbersStringsAndTheRestOfTheText) {
  struct Case {
    const char* text;
    const char* json;  // what was read, as compact JSON; "null" for nothing
  };
  // Numbers with a dot stay doubles, so "1.25e2" is written as "125.0". A failed number gives the
  // zero of its kind: "1.5e-1x" has a dot and gives 0.0, "12abc" gives 0, and the twenty nines do
  // not fit 64 bits and give 0 too.
  const Case cases[] = {
      {"1e5", "100000"},  // no ".": an integer
      {"-12", "-12"},
      {"9007199254740993", "9007199254740993"},  // beyond a double's exact range
      {"1.25e2", "125.0"},
      {"1.5e-1x", "0.0"},  // does not parse: 0
      {"12abc", "0"},
      {"99999999999999999999", "0"},
      {"[1,2] trailing text", "[1,2]"},
      {"{\"a\":1,\"a\":2,\"b\":3}", "{\"a\":2,\"b\":3}"},  // the last value, in the first place
      {"\"unterminated", "\"unterminated\""},
      {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
      {R"("\u00e9\u4e2d\ud83d\ude00")", "\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\""},
      {R"("\ud83d lone")", "\"\xEF\xBF\xBD lone\""},
      {R"("\q")", "\"\""},   // an unknown escape is dropped
      {"{\"a\":1", "null"},  // not closed
      {"[1,2", "null"},
      {"{\"a\" 1}", "null"},  // no colon
      {"{1:2}", "null"},
      {"{\"a\":nope}", "null"},
      {"}", "null"},
      {"", "null"},
      {"  true", "true"},
      {"[1,}]", "[1,null]"},  // a stray mark where a value belongs reads null
      {R"("\u12")", "null"},  // strict \u escapes
      {R"({"a":"\uZZZZ"})", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Reading and writing are tested together: an escaped slash comes back bare, the pair d83d
    // de00 becomes one four-byte character, and a lone half becomes U+FFFD.
    EXPECT_EQ(Json::Deserialize(c.text).ToJson(), c.json);
  }
  EXPECT_TRUE(Json::Deserialize(std::nullopt).IsNull());
}

TEST(Json, DeepNestingGivesNullInsteadOfExhaustingTheStack) {
  const std::string ok = std::string(Json::MaxDepth, '[') + std::string(Json::MaxDepth, ']');
  EXPECT_TRUE(Json::Deserialize(ok).IsArray());
  // One level past the limit turns the whole document into null, not just the innermost array.
  const std::string deep = std::string(Json::MaxDepth + 1, '[') + std::string(Json::MaxDepth + 1, ']');
  EXPECT_TRUE(Json::Deserialize(deep).IsNull());
  // Unclosed, so null in any case; what matters is that the call returns at all.
  EXPECT_TRUE(Json::Deserialize(std::string(1000000, '[')).IsNull());
  // Nested objects must be held to a limit as well as arrays.
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_TRUE(Json::Deserialize(objects).IsNull());
}

TEST(Json, TheTextOfAValueIsItsOrdinaryForm) {
  // Unlike ToJson, this form capitalizes booleans, leaves strings unquoted and gives nothing for
  // null.
  EXPECT_EQ(Json::Deserialize("true").ToText(), "True");
  EXPECT_EQ(Json::Deserialize("false").ToText(), "False");
  EXPECT_EQ(Json::Deserialize("3").ToText(), "3");
  EXPECT_EQ(Json::Deserialize("1.5").ToText(), "1.5");
  EXPECT_EQ(Json::Deserialize("\"12\"").ToText(), "12");
  EXPECT_EQ(Json::Deserialize("null").ToText(), "");
}

}  // namespace
}  // namespace ZelkoUtils
