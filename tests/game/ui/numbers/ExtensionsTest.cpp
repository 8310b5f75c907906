/*
 * Checks the number helpers in Extensions: short money labels, suffix codes, parsing, in-place
 * rounding, random scaling and conversions. Beautify is tested twice, against a table of literal
 * labels and against StatedLabel, a slower reference that goes through the general formatter. A
 * change to the label rules therefore has to be made in Beautify, StatedLabel and the table
 * together. Cultures are passed explicitly except where the current culture is itself under test,
 * and that global is put back afterwards.
 */
#include "game/ui/numbers/Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/text/CultureInfo.h"
#include "engine/text/FormatException.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/Rounding.h"

namespace Quenzo::FloatingPoint {
namespace {

TEST(ExtensionsTest, BeautifyGivesTheShortMoneyLabel) {
  struct Case {
    ScientificFloat value;
    int decimals;
    const char* expected;
  };
  // From power 3 on, the label is the prefix times 10^(power % 3) plus a suffix for the group of
  // three. 23456 is 2.3456 with power 4, so 10 x 2.3456 = 23.456 shows as 23.46K. The suffix comes
  // from the power before rounding, which is why 999.999 thousand becomes 1000K and not 1M.
  const Case cases[] = {
      {ScientificFloat(), 2, "0"},
      {ScientificFloat(2.5), 2, "3"},  // "n0" rounds half away from zero
      {ScientificFloat(0.5), 2, "1"},
      {ScientificFloat(999), 2, "999"},
      {ScientificFloat(9.996f, 2), 2, "1,000"},  // rounding below 10^3 does not move to K
      {ScientificFloat(1000), 2, "1K"},
      {ScientificFloat(1005), 2, "1.01K"},  // 1.005 after the 3-decimal rounding, then half away
      {ScientificFloat(1500), 2, "1.5K"},
      {ScientificFloat(1500), 0, "2K"},
      {ScientificFloat(1234), 1, "1.2K"},
      {ScientificFloat(23456), 2, "23.46K"},
      {ScientificFloat(9.99999f, 5), 2, "1000K"},
      {ScientificFloat(-5000), 2, "-5K"},
      {ScientificFloat(-999), 2, "-999"},
      {ScientificFloat(2.3456f, 7), 2, "23.46M"},
      {ScientificFloat(1.0f, 9), 2, "1B"},
      {ScientificFloat(1.0f, 12), 2, "1T"},
      {ScientificFloat(1.0f, 15), 2, "1aa"},
      {ScientificFloat(1.2345f, 16), 2, "12.35aa"},
      {ScientificFloat(1.0f, 18), 2, "1ab"},
      {ScientificFloat(1.0f, 90), 2, "1az"},
      {ScientificFloat(1.0f, 93), 2, "1ba"},
      // Upgrade prices as the upgrade buttons show them.
      {ScientificFloat(26.436f), 2, "26"},
      {ScientificFloat(315.55f), 2, "316"},
      {ScientificFloat(1071.5f), 2, "1.07K"},
      {ScientificFloat(1579.1f), 2, "1.58K"},
      {ScientificFloat(6832.8f), 2, "6.83K"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Extensions::Beautify(c.value, c.decimals, Engine::CultureInfo::Invariant()), c.expected)
        << c.value.ToString() << " with " << c.decimals;
  }
}

TEST(ExtensionsTest, BeautifyUsesTheCurrentCultureSeparators) {
  const Engine::CultureInfo de = *Engine::CultureInfo::Find("de-DE");
  EXPECT_EQ(Extensions::Beautify(ScientificFloat(1500), 2, de), "1,5K");
  EXPECT_EQ(Extensions::Beautify(ScientificFloat(9.996f, 2), 2, de), "1.000");
  EXPECT_EQ(Extensions::Beautify(ScientificFloat(1.2345f, 16), 2, *Engine::CultureInfo::Find("fr-FR")),
            "12,35aa");
  // The overload without a culture reads this process-wide setting, so the test must restore the
  // invariant culture before it ends or later tests would format with German separators.
  Engine::CultureInfo::SetCurrent(de);
  EXPECT_EQ(Extensions::Beautify(ScientificFloat(23456), 2), "23,46K");
  Engine::CultureInfo::SetCurrent(Engine::CultureInfo::Invariant());
  EXPECT_EQ(Extensions::Beautify(ScientificFloat(23456), 2), "23.46K");
}

// The label as its rules state it, through the general number formatter. Beautify writes the common
// labels itself, and must give these bytes for every value, culture and number of decimals.
std::string StatedLabel(const ScientificFloat& data, int decimalPlaces, const Engine::CultureInfo& culture) {
  const int power = data.Power();
  const double prefix = static_cast<double>(data.Prefix());
  // Below a thousand the label is a whole number with group separators, and decimalPlaces has no
  // effect. Negative powers take this path too.
  if (power < 3) return Engine::NumberFormatter::FormatDouble(std::pow(10.0, power) * prefix, "n0", culture);
  // Each '#' is an optional digit, so trailing zeros vanish and 1.50 shows as 1.5. A negative
  // count is treated as zero, since it could not be a string length.
  const std::string format = "0." + std::string(static_cast<size_t>(std::max(decimalPlaces, 0)), '#');
  // This first rounding matters because a float is rarely an exact decimal. 1.005f is slightly
  // below 1.005 and would show as 1 with two decimals; rounding to three decimals restores 1.005,
  // which then rounds away from zero to 1.01.
  const double v = Engine::Rounding::HalfToEven(std::pow(10.0, power % 3) * prefix, 3);
  return Engine::NumberFormatter::FormatDouble(v, format, culture) + Extensions::PresentationPostFix(power);
}

// Writes the fields through the setters, which store them as given, so a test can hold prefixes
// outside [1, 10) that the constructor would normalise or refuse.
ScientificFloat Stored(float prefix, int power) {
  ScientificFloat value;
  value.SetPrefix(prefix);
  value.SetPower(power);
  return value;
}

std::vector<Engine::CultureInfo> LabelCultures() {
  std::vector<Engine::CultureInfo> cultures{Engine::CultureInfo::Invariant()};
  for (const char* name : {"de-DE", "fr-FR", "en-IN"}) cultures.push_back(*Engine::CultureInfo::Find(name));
  Engine::CultureInfo odd;  // groups of two, long signs and separators
  odd.SetNumberGroupSizes({2});
  odd.SetNegativeSign("minus ");
  // Separators and signs longer than one character catch label code that assumes a single
  // character for either.
  odd.SetNumberDecimalSeparator(std::string(40, ':'));
  cultures.push_back(odd);
  return cultures;
}

TEST(ExtensionsTest, BeautifyGivesTheStatedLabelAtRoundingEdges) {
  // Most of these lie on or just beside a half at the second, third or fourth decimal, where
  // rounding once and rounding twice can give different digits.
  const float prefixes[] = {1.0f,   1.005f, 1.0049999f, 1.0015f, 1.0025f, 9.995f,  9.9949999f, 9.9995f,
                            9.999f, 2.5f,   1.5f,       4.995f,  9.9999f, 1.2345f, 3.14159f,   9.99999f};
  // The powers straddle the places where the rule changes: 2 and 3 for the first suffix, 14 and 15
  // for the step from T to letter pairs, 2040 and 2043 for the step past zz. The outer ones test
  // extreme powers.
  const int powers[] = {-400, -3, -1, 0, 1, 2, 3, 4, 5, 14, 15, 16, 2040, 2043, 40000, INT_MAX};
  const std::vector<Engine::CultureInfo> cultures = LabelCultures();
  for (const Engine::CultureInfo& culture : cultures) {
    for (int decimals : {-1, 0, 1, 2, 3, 4, 17}) {
      for (float prefix : prefixes) {
        for (int power : powers) {
          for (const ScientificFloat& value :
               {ScientificFloat(prefix, power), ScientificFloat(-prefix, power)}) {
            // ASSERT ends the test at the first mismatch. With 17920 comparisons in these loops,
            // one wrong rule could otherwise print thousands of failures.
            ASSERT_EQ(Extensions::Beautify(value, decimals, culture), StatedLabel(value, decimals, culture))
                << value.ToString() << " with " << decimals << " in " << culture.Name();
          }
        }
      }
      // Stored fields that are not normalised, and ones that are not numbers.
      for (const ScientificFloat& value :
           {Stored(0.0f, 7), Stored(-0.0f, 4), Stored(0.0f, -2), Stored(1234.5f, 4), Stored(0.0004f, 3),
            Stored(-0.0006f, 3), Stored(99999.5f, 0), Stored(0.49999997f, 0), Stored(2.5e8f, 5),
            Stored(3e38f, 3), Stored(std::numeric_limits<float>::quiet_NaN(), 3),
            Stored(std::numeric_limits<float>::infinity(), 1), Stored(1.5f, INT_MIN)}) {
        ASSERT_EQ(Extensions::Beautify(value, decimals, culture), StatedLabel(value, decimals, culture))
            << value.ToString() << " with " << decimals << " in " << culture.Name();
      }
    }
  }
}

TEST(ExtensionsTest, BeautifyGivesTheStatedLabelOverASeededSweep) {
  const std::vector<Engine::CultureInfo> cultures = LabelCultures();
  // The constant seed makes a failure repeatable with the same standard library. Distributions may
  // draw other values under another library, so nothing here relies on particular draws.
  std::mt19937 rng(20240601);
  std::uniform_real_distribution<float> unit(1.0f, 10.0f);
  std::uniform_int_distribution<int> power(-8, 70);
  std::uniform_int_distribution<int> thousandths(1000, 9999);
  std::uniform_int_distribution<int> decimals(0, 4);
  for (int i = 0; i < 100000; ++i) {
    // Every other prefix is a short decimal, so that halves at the label's last digit come up often.
    float prefix =
        i % 2 ? unit(rng) : static_cast<float>(thousandths(rng) / (rng() % 2 ? 1000.0 : 10000.0) * 10);
    if (rng() % 4 == 0) prefix = -prefix;
    // The constructor normalises what was drawn: 1234 / 1000 * 10 = 12.34 becomes about 1.234 with
    // the power one higher.
    ScientificFloat value(prefix, power(rng));
    // Two thirds of the rounds use two decimals; the rest draw from 0 to 4.
    int places = i % 3 ? 2 : decimals(rng);
    // Half of the rounds use the invariant culture, which is first in the list; the others draw
    // from the whole list.
    const Engine::CultureInfo& culture = cultures[i % 8 < 4 ? 0 : rng() % cultures.size()];
    ASSERT_EQ(Extensions::Beautify(value, places, culture), StatedLabel(value, places, culture))
        << value.ToString() << " with " << places << " in " << culture.Name();
  }
}

TEST(ExtensionsTest, SuffixCodesRunOnPastZ) {
  EXPECT_EQ(Extensions::PresentationPostFix(2), "");
  EXPECT_EQ(Extensions::PresentationPostFix(3), "K");
  EXPECT_EQ(Extensions::PresentationPostFix(14), "T");
  EXPECT_EQ(Extensions::PresentationPostFix(2040), "zz");
  // Letter pairs count in base 26 from power 15. 2040 / 3 - 5 = 675 = 25 x 26 + 25 gives zz. 2043
  // gives 676 = 26 x 26 + 0, and the first letter runs on to the character after z, which is {.
  EXPECT_EQ(Extensions::PresentationPostFix(2043), "{a");
  // 16-bit codes: a lone surrogate shows as U+FFFD, the largest power wraps to U+1AA2.
  EXPECT_EQ(Extensions::PresentationPostFix(4305537),
            "\xEF\xBF\xBD"
            "a");
  // 2147483647 / 3 - 5 = 715827877 = 27531841 x 26 + 11. The remainder 11 gives l, and 27531841 +
  // 97 cut to 16 bits is 0x1AA2.
  EXPECT_EQ(Extensions::PresentationPostFix(INT_MAX),
            "\xE1\xAA\xA2"
            "l");
}

TEST(ExtensionsTest, ParseScientificFloatReadsADigitString) {
  struct Case {
    const char* text;
    float prefix;
    int power;
  };
  // The power is the number of digits less one, and the prefix takes the first six digits without
  // rounding: 123456789 gives 1.23456, not 1.23457. Text that is not a number gives zero here,
  // whereas ParseScientificFloatString throws.
  const Case cases[] = {
      {"123456789", 1.23456f, 8},
      {"5", 5.0f, 0},
      {"12", 1.2f, 1},
      {"100000", 1.0f, 5},
      {"0", 0.0f, 0},
      {"00", 0.0f, 0},
      {"", 0.0f, 0},
      {"abc", 0.0f, 0},
      {"12a456789", 0.0f, 0},
  };
  for (const Case& c : cases) {
    ScientificFloat value = Extensions::ParseScientificFloat(c.text);
    EXPECT_EQ(value.Prefix(), c.prefix) << c.text;
    EXPECT_EQ(value.Power(), c.power) << c.text;
  }
}

TEST(ExtensionsTest, ParseScientificFloatStringReadsPrefixAndPower) {
  struct Case {
    const char* text;
    float prefix;
    int power;
  };
  // The parsed prefix is normalised, so 25e1 becomes 2.5 with power 2, and a zero prefix drops its
  // power.
  const Case cases[] = {
      {"1.5E3", 1.5f, 3},  {"1.5e-3", 1.5f, -3},
      {"1.5e+3", 1.5f, 3}, {"-1.5e3", -1.5f, 3},
      {"25e1", 2.5f, 2},   {"0e0", 0.0f, 0},
      {"0e5", 0.0f, 0},    {"9.99999E2147483647", 9.99999f, INT_MAX},
  };
  for (const Case& c : cases) {
    ScientificFloat value = Extensions::ParseScientificFloatString(c.text);
    EXPECT_EQ(value.Prefix(), c.prefix) << c.text;
    EXPECT_EQ(value.Power(), c.power) << c.text;
  }
  // An exponent is required, so plain "15" is refused. The last text is well formed, but its
  // prefix is one the ScientificFloat constructor rejects with invalid_argument; callers must
  // still see a FormatException.
  for (const char* bad : {"15", "", "e", "1.5e", "e3", "abc", "1e2e3", "1.5e99999999999", "1.5e3.0", "1e50e",
                          "nan", "0.099999994e0"}) {
    EXPECT_THROW(Extensions::ParseScientificFloatString(bad), Engine::FormatException) << bad;
  }
}

TEST(ExtensionsTest, RoundAndFloorChangeThePrefixInPlace) {
  ScientificFloat value(1.23456f, 2);
  // The digits kept are capped by the power because 1.23456 with power 2 is 123.456: two prefix
  // decimals already reach the units. The call returns its own argument, not a copy.
  ScientificFloat& result = Extensions::Round(value, 3);  // k = min(3, 2)
  EXPECT_EQ(&result, &value);
  EXPECT_EQ(value.Prefix(), 1.23f);
  EXPECT_EQ(value.Power(), 2);

  struct Case {
    float prefix;
    int power;
    int digits;
    bool floor;
    float expected;
  };
  // A negative power limits the digits by its size, so power -5 with 2 digits still keeps two
  // decimals. Flooring goes towards minus infinity, which takes -1.239 to -1.24.
  const Case cases[] = {
      {2.5f, 0, 2, false, 2.0f},  // k = 0, halves to even
      {3.5f, 0, 2, false, 4.0f},       {2.5f, 0, 2, true, 2.0f},
      {1.239f, 5, 2, true, 1.23f},     {1.239f, 5, 2, false, 1.24f},
      {-1.239f, -5, 2, true, -1.24f},  {9.996f, 5, 2, false, 10.0f},  // not renormalised
      {1.5f, 60, 50, false, 1.5f},  // 10^50 is beyond a float: left as it is
      {1.5f, INT_MIN, 1, false, 1.5f},
  };
  for (const Case& c : cases) {
    ScientificFloat v(c.prefix, c.power);
    if (c.floor) {
      Extensions::FloorToInt(v, c.digits);
    } else {
      Extensions::Round(v, c.digits);
    }
    EXPECT_EQ(v.Prefix(), c.expected) << c.prefix << "e" << c.power << " digits " << c.digits;
    EXPECT_EQ(v.Power(), c.power);
  }

  int raised = 0;
  ScientificFloat watched(1.25f, 1);
  auto connection = watched.PropertyChanged().Subscribe([&] { ++raised; });
  // 1.25 is exact in a float and rounds half to even, giving 1.2. Subscribers hear of it once, as
  // only the prefix changes.
  Extensions::Round(watched, 1);
  EXPECT_EQ(watched.Prefix(), 1.2f);
  EXPECT_EQ(raised, 1);
}

TEST(ExtensionsTest, RandomScalesByADrawFromTheGivenRange) {
  float lo = 0.0f;
  float hi = 0.0f;
  // The injected draw records the range it is offered, [1 - 0.5, 1 + 0.25], and returns the lower
  // end, so the result is exactly 1000 x 0.5.
  ScientificFloat result = Extensions::Random(ScientificFloat(1000), 0.5f, 0.25f, [&](float a, float b) {
    lo = a;
    hi = b;
    return a;
  });
  EXPECT_EQ(lo, 0.5f);
  EXPECT_EQ(hi, 1.25f);
  EXPECT_EQ(result, ScientificFloat(500));
  // With the shared generator the factor stays inside [1 - min, 1 + max].
  for (int i = 0; i < 200; ++i) {
    // The bounds are widened by 0.01 to allow for single-precision rounding at the ends.
    double v = static_cast<double>(Extensions::Random(ScientificFloat(1000), 0.5f, 0.25f));
    EXPECT_GE(v, 499.99);
    EXPECT_LE(v, 1250.01);
  }
}

TEST(ExtensionsTest, ScientifyAndToDouble) {
  EXPECT_EQ(Extensions::Scientify(123456789), ScientificFloat(1.234568f, 8));
  EXPECT_EQ(Extensions::Scientify(std::int64_t{-1500}), ScientificFloat(-1.5f, 3));
  EXPECT_EQ(Extensions::Scientify(0.25), ScientificFloat(2.5f, -1));
  EXPECT_EQ(Extensions::ToDouble(ScientificFloat(1.5f, 3)), 1500.0);
  // The cast to double on ScientificFloat gives 0 and logs an error for this same value, so the
  // two are not interchangeable.
  EXPECT_TRUE(std::isinf(Extensions::ToDouble(ScientificFloat(1.0f, 400))));  // unchecked
}

}  // namespace
}  // namespace Quenzo::FloatingPoint
