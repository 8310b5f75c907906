#include "game/ui/numbers/Extensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/text/CultureInfo.h"
#include "engine/text/FormatException.h"

namespace Quenzo::FloatingPoint {
namespace {

TEST(ExtensionsTest, BeautifyGivesTheShortMoneyLabel) {
  struct Case {
    ScientificFloat value;
    int decimals;
    const char* expected;
  };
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
  Engine::CultureInfo::SetCurrent(de);
  EXPECT_EQ(Extensions::Beautify(ScientificFloat(23456), 2), "23,46K");
  Engine::CultureInfo::SetCurrent(Engine::CultureInfo::Invariant());
  EXPECT_EQ(Extensions::Beautify(ScientificFloat(23456), 2), "23.46K");
}

TEST(ExtensionsTest, SuffixCodesRunOnPastZ) {
  EXPECT_EQ(Extensions::PresentationPostFix(2), "");
  EXPECT_EQ(Extensions::PresentationPostFix(3), "K");
  EXPECT_EQ(Extensions::PresentationPostFix(14), "T");
  EXPECT_EQ(Extensions::PresentationPostFix(2040), "zz");
  EXPECT_EQ(Extensions::PresentationPostFix(2043), "{a");
  // 16-bit codes: a lone surrogate shows as U+FFFD, the largest power wraps to U+1AA2.
  EXPECT_EQ(Extensions::PresentationPostFix(4305537),
            "\xEF\xBF\xBD"
            "a");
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
  for (const char* bad : {"15", "", "e", "1.5e", "e3", "abc", "1e2e3", "1.5e99999999999", "1.5e3.0", "1e50e",
                          "nan", "0.099999994e0"}) {
    EXPECT_THROW(Extensions::ParseScientificFloatString(bad), Engine::FormatException) << bad;
  }
}

TEST(ExtensionsTest, RoundAndFloorChangeThePrefixInPlace) {
  ScientificFloat value(1.23456f, 2);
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
  Extensions::Round(watched, 1);
  EXPECT_EQ(watched.Prefix(), 1.2f);
  EXPECT_EQ(raised, 1);
}

TEST(ExtensionsTest, RandomScalesByADrawFromTheGivenRange) {
  float lo = 0.0f;
  float hi = 0.0f;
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
  EXPECT_TRUE(std::isinf(Extensions::ToDouble(ScientificFloat(1.0f, 400))));  // unchecked
}

}  // namespace
}  // namespace Quenzo::FloatingPoint
