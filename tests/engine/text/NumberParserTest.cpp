/*
 * Checks which texts NumberParser turns into doubles, floats and integers, and which it refuses. A
 * refusal is an empty optional, so a case compares the result directly with a number or with
 * std::nullopt. The separators come from the culture and the range limits from the target type.
 */
#include "engine/text/NumberParser.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/text/CultureInfo.h"

namespace Engine {
namespace {

// Too small and too large differ: 1e-400 becomes 0, while 1e400 is refused. A group separator
// needs a digit before it, so 1,234.5 passes and ,5 does not.
TEST(NumberParserTest, DoublesAcceptTheClassicFloatSyntax) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"1.5", 1.5},
      {" -1.5e3 ", -1500.0},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1,234.5", 1234.5},
      {"1E-2", 0.01},
      {"0.1", 0.1},
      {"0.1000000000000000055511151231257827", 0.1},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1e-400", 0.0},
      {"4.9e-324", 4.9e-324},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1e400", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1.5x", std::nullopt},
      {"1.2.3", std::nullopt},
      {",5", std::nullopt},
      {"1 5", std::nullopt},
      {"NaN", std::nullopt},
      {"Infinity", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberParser::ParseDouble(c.text), c.expected) << '"' << c.text << '"';
  }
}

// Group separators are dropped without a check on how many digits follow, so the same text can
// parse under both cultures to different values: 1,5 is 1.5 in de-DE and 15 in invariant.
TEST(NumberParserTest, SeparatorsComeFromTheCulture) {
  CultureInfo de = *CultureInfo::Find("de-DE");
  EXPECT_EQ(NumberParser::ParseDouble("1.234,5", de), 1234.5);
  EXPECT_EQ(NumberParser::ParseDouble("1,5", de), 1.5);
  EXPECT_EQ(NumberParser::ParseDouble("1,5"), 15.0);  // invariant: ',' groups
  EXPECT_EQ(NumberParser::ParseDouble("1.5", de), 15.0);
}

TEST(NumberParserTest, SinglesRefuseWhatOverflowsAFloat) {
  EXPECT_EQ(NumberParser::ParseSingle("1.234568"), 1.234568f);
  EXPECT_EQ(NumberParser::ParseSingle("3.4028235e38"), std::numeric_limits<float>::max());
  // 1e39 fits a double but is above the largest float, about 3.4e38; it is refused, not returned
  // as infinity.
  EXPECT_EQ(NumberParser::ParseSingle("1e39"), std::nullopt);
  EXPECT_EQ(NumberParser::ParseSingle("-1e39"), std::nullopt);
  EXPECT_EQ(NumberParser::ParseSingle("1e-50"), 0.0f);
}

// The negative range reaches one further: 2147483648 is accepted only with a minus. The sign must
// touch the digits.
TEST(NumberParserTest, IntegersAreDigitsWithAnOptionalSign) {
  EXPECT_EQ(NumberParser::ParseInt32("2147483647"), 2147483647);
  EXPECT_EQ(NumberParser::ParseInt32("-2147483648"), std::numeric_limits<int>::min());
  EXPECT_EQ(NumberParser::ParseInt32(" +008 "), 8);
  EXPECT_EQ(NumberParser::ParseInt32("2147483648"), std::nullopt);
  EXPECT_EQ(NumberParser::ParseInt32("99999999999999999999999"), std::nullopt);
  EXPECT_EQ(NumberParser::ParseInt32("1.0"), std::nullopt);
  EXPECT_EQ(NumberParser::ParseInt32(""), std::nullopt);
  EXPECT_EQ(NumberParser::ParseInt32("- 1"), std::nullopt);
  EXPECT_EQ(NumberParser::ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(NumberParser::ParseInt64("9223372036854775808"), std::nullopt);
}

}  // namespace
}  // namespace Engine
