/*
 * Pins down the text NumberFormatter gives for doubles, floats, 64-bit integers and scaled
 * decimals, under custom digit patterns and under standard formats made of a letter and a
 * precision. The double cases run from one table, where Culture turns the culture name of a row
 * into a CultureInfo. The later tests call the formatter directly and cover what differs by type:
 * how many digits survive before rounding, which specifiers throw and how group sizes apply. The
 * last test changes the shared current culture and has to put it back.
 */
#include "engine/text/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/text/CultureInfo.h"
#include "engine/text/FormatException.h"

namespace Engine {
namespace {

// Returns a reference, so the presets are copied into statics that outlive the call; the first
// call builds all five, whatever name it was given. A name not listed here ends at the invariant
// culture.
const CultureInfo& Culture(const char* name) {
  static CultureInfo enUS = *CultureInfo::Find("en-US");
  static CultureInfo enIN = *CultureInfo::Find("en-IN");
  static CultureInfo deDE = *CultureInfo::Find("de-DE");
  static CultureInfo frFR = *CultureInfo::Find("fr-FR");
  static CultureInfo ruRU = *CultureInfo::Find("ru-RU");
  std::string n = name;
  if (n == "en-US") return enUS;
  if (n == "en-IN") return enIN;
  if (n == "de-DE") return deDE;
  if (n == "fr-FR") return frFR;
  if (n == "ru-RU") return ruRU;
  return CultureInfo::Invariant();
}

struct DoubleCase {
  double value;
  const char* format;
  const char* culture;
  const char* expected;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
// The float 1.005f widened: 1.00499999523162841796875.
const double kFloat1005 = static_cast<double>(1.005f);

// Custom, N and F formats round twice: first to 15 significant digits, then half away from zero to
// the places asked for. 1.005 becomes 1.00500000000000 and then 1.01, while kFloat1005 becomes
// 1.00499999523163 and then 1. The sign is settled after rounding, so under N0 -0.4 gives 0 but
// -0.5 gives -1. G17 and R are not held to 15 digits.
TEST(NumberFormatterTest, DoublesFollowTheClassicRules) {
  // Scaling comes before the final rounding: 1234567 under "#,##0," is 1234.567 and prints as
  // 1,235. Under G the exponent picks the notation: 0.0001 stays plain but 0.00001 becomes 1E-05,
  // and 123456789 under G3 has exponent 8, past its 3 digits, so it becomes 1.23E+08.
  const DoubleCase cases[] = {
      // Custom formats round the 15-digit form half away from zero.
      {2.5, "0", "", "3"},
      {3.5, "0", "", "4"},
      {-2.5, "0", "", "-3"},
      {0.125, "0.##", "", "0.13"},
      {1.005, "0.##", "", "1.01"},  // 1.00499999999999989... is 1.00500000000000 in 15 digits
      {kFloat1005, "0.##", "", "1"},
      {12.345, "0.##", "", "12.35"},
      {1.5, "0.##", "", "1.5"},
      {1000, "0.##", "", "1000"},
      {999.999, "0.##", "", "1000"},
      {0.001, "0.##", "", "0"},
      {0.005, "0.##", "", "0.01"},
      {-0.001, "0.##", "", "0"},  // rounds to zero: no sign
      {-0.0, "0.##", "", "0"},
      {-1.25, "0.#", "", "-1.3"},
      {1.5, "0.", "", "2"},
      {1234567.891, "#,##0.00", "", "1,234,567.89"},
      {1234567.891, "#,##0.00", "de-DE", "1.234.567,89"},
      {1234567.891, "#,##0.00", "en-IN", "12,34,567.89"},
      {5, "#,##0.00", "", "5.00"},
      {0.5, "#,##0", "", "1"},
      {1234567, "#,##0,", "", "1,235"},  // a comma before the point scales by 1000
      {0.256, "0.0%", "", "25.6%"},
      {12345, "0.00E+00", "", "1.23E+04"},
      {0.00012345, "0.0e0", "", "1.2e-4"},
      {5, "'#'0", "", "#5"},
      {5, "\\#0", "", "#5"},
      {42, "00000", "", "00042"},
      {-5, "0;(0)", "", "(5)"},
      {0, "0;(0);zero", "", "zero"},
      {-0.001, "0.0;(0.0);zero", "", "zero"},
      {5, "0;(0);zero", "", "5"},
      {-0.1, "0", "", "0"},
      {-0.1, "p#;n#", "", "p"},  // rounded to zero in the negative section: the first section, unsigned
      // Standard formats.
      {2.5, "N0", "", "3"},
      {-0.5, "N0", "", "-1"},
      {-0.4, "N0", "", "0"},
      {1234.5, "n0", "", "1,235"},
      {-1234.5678, "N2", "", "-1,234.57"},
      {1234567.891, "N2", "de-DE", "1.234.567,89"},
      {1234567.891, "N2", "fr-FR", "1\u202F234\u202F567,89"},
      {1234567.891, "N2", "ru-RU", "1\u00A0234\u00A0567,89"},
      {1234567.891, "N2", "en-IN", "12,34,567.89"},
      {1e20, "N0", "", "100,000,000,000,000,000,000"},
      {123456789012345678.0, "N0", "", "123,456,789,012,346,000"},  // 15 significant digits
      {1234.5678, "F2", "", "1234.57"},
      {1234.5678, "F2", "de-DE", "1234,57"},
      {0.005, "F2", "", "0.01"},
      {-0.001, "F2", "", "0.00"},
      {-0.0305441935, "f1", "", "0.0"},
      {1234.5678, "E6", "", "1.234568E+003"},
      {1.2345675, "E6", "", "1.234568E+000"},  // 1.23456749999999994 is ...750000000 in 15 digits
      {-0.000123, "e2", "", "-1.23e-004"},
      {0, "E6", "", "0.000000E+000"},
      {0.1 + 0.2, "G", "", "0.3"},
      {0.1 + 0.2, "R", "", "0.30000000000000004"},
      {0.1, "R", "", "0.1"},
      {0.1, "G17", "", "0.10000000000000001"},
      {1e15, "", "", "1E+15"},
      {1e14, "G", "", "100000000000000"},
      {0.0001, "G", "", "0.0001"},
      {0.00001, "G", "", "1E-05"},
      {-1.5, "G", "de-DE", "-1,5"},
      {-0.0, "G", "", "0"},
      {123456789, "G3", "", "1.23E+08"},
      {std::numeric_limits<double>::quiet_NaN(), "0.##", "", "NaN"},
      {kInf, "N0", "", "Infinity"},
      {-kInf, "G", "", "-Infinity"},
  };
  // A failed EXPECT_EQ does not end the loop, so one run reports each wrong row. The streamed text
  // tells the rows apart, since they share one source line.
  for (const DoubleCase& c : cases) {
    EXPECT_EQ(NumberFormatter::FormatDouble(c.value, c.format, Culture(c.culture)), c.expected)
        << c.value << " with \"" << c.format << "\" in \"" << c.culture << "\"";
  }
}

// A float is taken to 7 significant digits before the format rounds it, so 1.005f gives 1.01 here,
// while the same number widened to double gives 1 in the test above. 16777217 has no exact float
// and is stored as 16777216, which is 1.677722E+07 in 7 digits. R goes past 7 digits when the
// value needs them: 0.1f stays 0.1 but 3.14159274f keeps nine.
TEST(NumberFormatterTest, FloatsUseSevenDigits) {
  struct Case {
    float value;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {1.1f, "G", "1.1"},
      {1.005f, "G", "1.005"},
      {9.99999f, "", "9.99999"},
      {16777217.0f, "G", "1.677722E+07"},
      {1.5e-5f, "G", "1.5E-05"},
      {-2.0f, "G", "-2"},
      {0.1f, "R", "0.1"},
      {3.14159274f, "R", "3.14159274"},
      {1.00000012f, "R", "1.00000012"},
      {1.005f, "0.##", "1.01"},  // 1.005000 in 7 digits, then half away
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormatter::FormatSingle(c.value, c.format), c.expected) << c.value << " " << c.format;
  }
}

// These types skip the 15-digit step: the 20 digits of the largest uint64 come out whole.
// FormatDecimal takes an unscaled integer and a number of decimal places, so (123, 1) is 12.3 and
// (-25, 1) is -2.5, which rounds away from zero to -3.
TEST(NumberFormatterTest, IntegersAndDecimalsKeepEveryDigit) {
  EXPECT_EQ(NumberFormatter::FormatInt64(-9999, "N0"), "-9,999");
  EXPECT_EQ(NumberFormatter::FormatInt64(-9999, "N0", Culture("de-DE")), "-9.999");
  // The smallest int64 has no positive counterpart in its own type, so negating it there cannot
  // produce these digits.
  EXPECT_EQ(NumberFormatter::FormatInt64(std::numeric_limits<std::int64_t>::min(), "N0"),
            "-9,223,372,036,854,775,808");
  EXPECT_EQ(NumberFormatter::FormatInt64(123456789, "E6"), "1.234568E+008");
  EXPECT_EQ(NumberFormatter::FormatInt64(1234565, "E5"), "1.23457E+006");  // half away, not to even
  EXPECT_EQ(NumberFormatter::FormatInt64(-42, "D5"), "-00042");
  EXPECT_EQ(NumberFormatter::FormatInt64(1200, "G"), "1200");
  EXPECT_EQ(NumberFormatter::FormatInt64(0, "0.#"), "0");
  EXPECT_EQ(NumberFormatter::FormatUInt64(std::numeric_limits<std::uint64_t>::max(), "E6"), "1.844674E+019");
  EXPECT_EQ(NumberFormatter::FormatUInt64(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(NumberFormatter::FormatDecimal(123, 1, "0.#"), "12.3");
  EXPECT_EQ(NumberFormatter::FormatDecimal(100, 1, "0.#"), "10");
  EXPECT_EQ(NumberFormatter::FormatDecimal(123, 1, "0.#", Culture("de-DE")), "12,3");
  EXPECT_EQ(NumberFormatter::FormatDecimal(-25, 1, "0"), "-3");
  EXPECT_EQ(NumberFormatter::FormatDecimal(123456789012345678, 2, "G"), "1234567890123456.78");
}

// Group sizes are read from the right and a 0 ends the grouping: {2, 0} splits off 67 and leaves
// 12345 whole. An empty list means no grouping at all.
TEST(NumberFormatterTest, GroupSizesEndAtZeroAndSeparatorsCanBeLong) {
  CultureInfo culture;
  culture.SetNumberGroupSizes({2, 0});
  culture.SetNumberGroupSeparator("--");
  EXPECT_EQ(NumberFormatter::FormatInt64(1234567, "N0", culture), "12345--67");
  EXPECT_EQ(NumberFormatter::FormatDouble(1234567, "#,##0", culture), "12345--67");
  culture.SetNumberGroupSizes({});
  EXPECT_EQ(NumberFormatter::FormatInt64(1234567, "N0", culture), "1234567");
}

// Support depends on the type: D is accepted for integers but throws for doubles, and R is
// accepted for doubles but throws for integers.
TEST(NumberFormatterTest, UnsupportedStandardSpecifiersThrow) {
  EXPECT_THROW(NumberFormatter::FormatDouble(1.0, "D2"), FormatException);
  EXPECT_THROW(NumberFormatter::FormatDouble(1.0, "X"), FormatException);
  EXPECT_THROW(NumberFormatter::FormatInt64(1, "R"), FormatException);
  // Three precision digits make it a custom format: 'N' and '1' are literals, the zeros placeholders.
  EXPECT_EQ(NumberFormatter::FormatDouble(7.0, "N100"), "N107");
}

TEST(NumberFormatterTest, CurrentCultureIsInvariantUntilSetAndPresetsAreNamed) {
  EXPECT_EQ(CultureInfo::Current().NumberDecimalSeparator(), ".");
  CultureInfo::SetCurrent(*CultureInfo::Find("de-DE"));
  EXPECT_EQ(CultureInfo::Current().Name(), "de-DE");
  EXPECT_EQ(NumberFormatter::FormatDouble(1.5, "0.#", CultureInfo::Current()), "1,5");
  // The current culture outlives this test, so it has to go back to invariant; the first check of
  // this test relies on no other culture having been left set. A failed EXPECT above does not skip
  // this line.
  CultureInfo::SetCurrent(CultureInfo::Invariant());
  EXPECT_EQ(CultureInfo::Current().NumberDecimalSeparator(), ".");
  EXPECT_FALSE(CultureInfo::Find("xx-XX").has_value());
}

}  // namespace
}  // namespace Engine
