/*
 * Checks ScientificFloat, a number held as a float prefix and an int power of ten, from
 * construction and arithmetic to ordering, conversion, text, JSON and change events. Tables of
 * literal results cover the edge cases. Beyond them, the operators are compared field by field
 * with Reference functions that follow the stated steps through the library's log10 and pow. Those
 * functions work on plain Fields and do not saturate powers or refuse a zero divisor, so their
 * inputs must stay clear of both. Raw supplies values the constructor would have normalised.
 */
#include "game/ui/numbers/ScientificFloat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/log/LogCapture.h"
#include "game/ui/numbers/DivideByZeroException.h"

namespace Quenzo::FloatingPoint {
namespace {

// Builds a value from stored fields without normalising, as a persisted value or a direct write does.
ScientificFloat Raw(float prefix, int power) {
  ScientificFloat value;
  value.SetPrefix(prefix);
  value.SetPower(power);
  return value;
}

// Prefixes are compared exactly, so a result one float step away fails. Zero and negative zero
// still count as equal, and a test that cares about the sign of zero must check it separately.
void ExpectFields(const ScientificFloat& value, float prefix, int power, const std::string& what) {
  EXPECT_EQ(value.Prefix(), prefix) << what;
  EXPECT_EQ(value.Power(), power) << what;
}

TEST(ScientificFloatTest, ConstructionNormalisesThePrefix) {
  struct Case {
    float prefix;
    int power;
    float expectedPrefix;
    int expectedPower;
  };
  // 250 with power 1 has floor(log10(250)) = 2, giving 2.5 with power 3. The smallest denormal
  // gives 1.0 and not 1.4 because 10^-45 as a float is that same denormal. Infinity becomes the
  // largest magnitude, while a power that falls below INT_MIN turns the value into zero.
  const Case cases[] = {
      {0.5f, 0, 5.0f, -1},
      {250.0f, 1, 2.5f, 3},
      {-250.0f, 1, -2.5f, 3},
      {0.0f, 7, 0.0f, 0},
      {-0.0f, 7, 0.0f, 0},
      {10.0f, 0, 1.0f, 1},
      {9.5f, -3, 9.5f, -3},
      {std::numeric_limits<float>::denorm_min(), 0, 1.0f, -45},
      {std::numeric_limits<float>::infinity(), 5, 9.99999f, INT_MAX},
      {-std::numeric_limits<float>::infinity(), 5, -9.99999f, INT_MAX},
      // Powers past the 32-bit range saturate instead of wrapping.
      {100.0f, INT_MAX, 9.99999f, INT_MAX},
      {-100.0f, INT_MAX - 1, -9.99999f, INT_MAX},
      {0.5f, INT_MIN, 0.0f, 0},
  };
  for (const Case& c : cases) {
    ExpectFields(ScientificFloat(c.prefix, c.power), c.expectedPrefix, c.expectedPower,
                 std::to_string(c.prefix) + "e" + std::to_string(c.power));
  }
  EXPECT_EQ(ScientificFloat(0.0f, 7).Prefix(), 0.0f);
  // Negative zero compares equal to zero, so only the sign bit shows that it was dropped.
  EXPECT_FALSE(std::signbit(ScientificFloat(-0.0f, 7).Prefix()));
}

TEST(ScientificFloatTest, ConstructionRefusesAPrefixRoundingLeavesBelowOne) {
  // log10 in single precision rounds up to the next integer just below a power of ten.
  for (float prefix : {999.99994f, 0.099999994f, std::numeric_limits<float>::quiet_NaN()}) {
    // A plain try block is used instead of EXPECT_THROW so that the message can be checked along
    // with the type.
    try {
      ScientificFloat value(prefix, 0);
      ADD_FAILURE() << "no error for " << prefix << " gave " << value.ToString();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Prefix of a scientific expression should be higher than 1!");
    }
  }
}

struct ArithmeticCase {
  const char* name;
  // Holds a finished result, so every operation in the table runs while the table is built. An
  // operator that throws ends the test before any row is compared.
  ScientificFloat result;
  float prefix;
  int power;
};

TEST(ScientificFloatTest, ArithmeticFollowsTheSinglePrecisionSteps) {
  const ScientificFloat big(1.0f, 40);
  const ScientificFloat tiny(1.0f, -40);
  // When the powers differ by more than 30, the smaller operand is dropped. Zero has to be handled
  // before that rule: its power of 0 is far above -40, yet 10^-40 + 0 must remain 10^-40. The gap
  // between Max and Min does not fit in an int, so it needs a wider type. 0 / 0 is zero by rule,
  // although other divisions by zero throw.
  const ArithmeticCase cases[] = {
      {"9 + 9", ScientificFloat(9) + ScientificFloat(9), 1.8f, 1},
      {"1 + 10^40 (gap above 30)", ScientificFloat(1) + big, 1.0f, 40},
      {"10^40 + 1", big + ScientificFloat(1), 1.0f, 40},
      {"10^30 + 1 (gap of 30, lost in float)", ScientificFloat(1.0f, 30) + ScientificFloat(1), 1.0f, 30},
      {"-5 + 3", ScientificFloat(-5) + ScientificFloat(3), -2.0f, 0},
      {"-10^40 + 1", ScientificFloat(-1.0f, 40) + ScientificFloat(1), -1.0f, 40},
      {"10^-40 + 0", tiny + ScientificFloat(), 1.0f, -40},
      {"0 + 10^-40", ScientificFloat() + tiny, 1.0f, -40},
      {"5000 - 5000", ScientificFloat(5000) - ScientificFloat(5000), 0.0f, 0},
      {"1 - 10^40", ScientificFloat(1) - big, -1.0f, 40},
      {"-10^40 - 1", ScientificFloat(-1.0f, 40) - ScientificFloat(1), -1.0f, 40},
      {"10^-40 - 0", tiny - ScientificFloat(), 1.0f, -40},
      {"-10^-40 - 0", ScientificFloat(-1.0f, -40) - ScientificFloat(), -1.0f, -40},
      {"0 - 10^-40", ScientificFloat() - tiny, -1.0f, -40},
      {"3 - 5", ScientificFloat(3) - ScientificFloat(5), -2.0f, 0},
      {"2 x 5", ScientificFloat(2) * ScientificFloat(5), 1.0f, 1},
      {"-5 x -2", ScientificFloat(-5) * ScientificFloat(-2), 1.0f, 1},
      {"0 x 10^40", ScientificFloat() * big, 0.0f, 0},
      {"10^300 x 10^300", ScientificFloat(1.0f, 300) * ScientificFloat(1.0f, 300), 1.0f, 600},
      {"6 / 3", ScientificFloat(6) / ScientificFloat(3), 2.0f, 0},
      {"-6 / 3", ScientificFloat(-6) / ScientificFloat(3), -2.0f, 0},
      {"0 / 0", ScientificFloat() / ScientificFloat(), 0.0f, 0},
      {"1 / 10^40", ScientificFloat(1) / big, 1.0f, -40},
      // Saturation at the ends of the power range.
      {"Max + Max", ScientificFloat::MaxValue() + ScientificFloat::MaxValue(), 9.99999f, INT_MAX},
      {"Max + Min (gap of 2^32 - 1)", ScientificFloat::MaxValue() + ScientificFloat::MinValue(), 9.99999f,
       INT_MAX},
      {"Min - Max", ScientificFloat::MinValue() - ScientificFloat::MaxValue(), -9.99999f, INT_MAX},
      {"Max x 10", ScientificFloat::MaxValue() * ScientificFloat(10), 9.99999f, INT_MAX},
      {"Max x -10", ScientificFloat::MaxValue() * ScientificFloat(-10), -9.99999f, INT_MAX},
      {"Min x 0.1", ScientificFloat::MinValue() * ScientificFloat(0.1), 0.0f, 0},
      {"Min / 10", ScientificFloat::MinValue() / ScientificFloat(10), 0.0f, 0},
      {"Max / Min", ScientificFloat::MaxValue() / ScientificFloat::MinValue(), 9.99999f, INT_MAX},
      {"1 / 10^INT_MIN", ScientificFloat(1) / ScientificFloat(1.0f, INT_MIN), 9.99999f, INT_MAX},
  };
  for (const ArithmeticCase& c : cases) ExpectFields(c.result, c.prefix, c.power, c.name);

  ScientificFloat difference = ScientificFloat(1.5f) - ScientificFloat(1.4f);
  // Subtracting near-equal values leaves about 0.1 and magnifies the rounding error of 1.4f, so
  // this prefix is compared with a tolerance while the power must be exact.
  EXPECT_NEAR(difference.Prefix(), 1.0f, 1e-6f);
  EXPECT_EQ(difference.Power(), -1);
}

// The arithmetic steps as stated, with the library's log10 and pow on every operation. The operators
// reach the same fields through shortcuts (the binary exponent, compares against 10 and 100), so they are
// held to this over the values money takes.
struct Fields {
  float prefix;
  // Wider than the stored power, so adding two int powers and a correction cannot overflow in the
  // reference.
  std::int64_t power;
};

// Replaces a prefix that reached the float limit with 9.99, keeping its sign. This differs from
// the 9.99999 used when the power saturates, so the two kinds of overflow can be told apart in a
// result.
float ClampPrefix(float x) {
  if (x >= std::numeric_limits<float>::max()) return 9.99f;
  if (x <= -std::numeric_limits<float>::max()) return -9.99f;
  return x;
}

Fields ReferenceNormalise(float prefix, std::int64_t power) {
  // Zero has one normal form, with power 0, whatever power it came with.
  if (prefix == 0.0f) return {0.0f, 0};
  float m = std::fabs(prefix);
  if (m >= 10.0f || m < 1.0f) {
    // The logarithm is taken in double but narrowed to float before the floor. The narrowing is
    // part of the stated steps: without it, prefixes just below a power of ten would get a
    // different exponent from the one expected here.
    auto n = static_cast<std::int64_t>(std::floor(static_cast<float>(std::log10(static_cast<double>(m)))));
    m = m / static_cast<float>(std::pow(10.0, static_cast<double>(n)));
    power += n;
  }
  // The steps above work on the magnitude, so the sign is put back last.
  return {std::copysign(m, prefix), power};
}

Fields ReferenceAdd(float prefixA, float prefixB, int powerA, int powerB) {
  // Both prefixes are scaled to the smaller power before adding. For 9 + 9 the sum is 18, n is 1,
  // and the result is 1.8 with power 1.
  int m = std::min(powerA, powerB);
  float sA = ClampPrefix(static_cast<float>(std::pow(10.0, powerA - m)) * prefixA);
  float sB = ClampPrefix(static_cast<float>(std::pow(10.0, powerB - m)) * prefixB);
  float s = sA + sB;
  // Equal and opposite operands must leave here, because the logarithm of zero is minus infinity
  // and could not be turned into a power.
  if (s == 0.0f) return {0.0f, 0};
  double n = std::floor(std::log10(std::fabs(static_cast<double>(s))));
  // The division runs in double and is narrowed once at the end; dividing in float could round
  // differently in the last bit.
  float scaled = static_cast<float>(static_cast<double>(s) / std::pow(10.0, n));
  return ReferenceNormalise(ClampPrefix(scaled), m + static_cast<std::int64_t>(n));
}

Fields ReferenceMultiply(float prefixA, float prefixB, std::int64_t powerA, std::int64_t powerB) {
  float q = prefixA * prefixB;
  // For prefixes 5 and 5 the product is 25, its logarithm about 1.4, and k = 1 gives 2.5 with the
  // power raised by one. Truncation and floor differ only for products below one, and those are
  // left for ReferenceNormalise to scale.
  auto k = static_cast<std::int64_t>(
      std::trunc(static_cast<float>(std::log10(std::fabs(static_cast<double>(q))))));
  return ReferenceNormalise(ClampPrefix(q / static_cast<float>(std::pow(10.0, static_cast<double>(k)))),
                            powerA + powerB + k);
}

// The numeric order, step by step: sign first, then power (reversed below zero), then prefix.
bool ReferenceGreater(const ScientificFloat& a, const ScientificFloat& b) {
  auto sign = [](float prefix) { return prefix > 0.0f ? 1 : prefix < 0.0f ? -1 : 0; };
  if (sign(a.Prefix()) != sign(b.Prefix())) return sign(a.Prefix()) > sign(b.Prefix());
  // Two zeros are equal whatever powers they carry, so the powers must not be looked at.
  if (sign(a.Prefix()) == 0) return false;
  // For example, -2000 has power 3 and -3 has power 0, so the larger power marks the smaller
  // number.
  if (a.Power() != b.Power()) return sign(a.Prefix()) > 0 ? a.Power() > b.Power() : a.Power() < b.Power();
  return a.Prefix() > b.Prefix();
}

// Checks the four operators and the order for one pair. Neither operand may be zero: division
// would throw for a zero b, and the reference would take the logarithm of zero.
void ExpectArithmeticAsStated(const ScientificFloat& a, const ScientificFloat& b) {
  const std::string what = a.ToString() + " and " + b.ToString();
  const float pa = a.Prefix();
  const float pb = b.Prefix();
  Fields sum = ReferenceAdd(pa, pb, a.Power(), b.Power());
  // Subtraction is stated as adding the negated second prefix, so it shares the rounding steps of
  // the sum.
  Fields difference = ReferenceAdd(pa, -pb, a.Power(), b.Power());
  Fields product = ReferenceMultiply(pa, pb, a.Power(), b.Power());
  // Division is stated as multiplying by 10 / pb, which keeps that factor above one, and the -1
  // takes the extra ten back out. For 6 / 3 the product is 20, so k = 1 and the power is 0 - 0 - 1
  // + 1 = 0. The power is widened before it is negated because -INT_MIN does not fit in an int.
  Fields quotient = ReferenceMultiply(pa, 10.0f / pb, a.Power(), -static_cast<std::int64_t>(b.Power()) - 1);
  ExpectFields(a + b, sum.prefix, static_cast<int>(sum.power), what + ": sum");
  ExpectFields(a - b, difference.prefix, static_cast<int>(difference.power), what + ": difference");
  ExpectFields(a * b, product.prefix, static_cast<int>(product.power), what + ": product");
  ExpectFields(a / b, quotient.prefix, static_cast<int>(quotient.power), what + ": quotient");
  // Both directions are checked, so an equal pair must be false each way.
  EXPECT_EQ(a > b, ReferenceGreater(a, b)) << what;
  EXPECT_EQ(b > a, ReferenceGreater(b, a)) << what;
}

TEST(ScientificFloatTest, ArithmeticAndOrderMatchTheStatedSteps) {
  // Prefixes at the ends of [1, 10) and where products cross 10 and 100, with gaps up to the 30 decades
  // a sum still looks at.
  const float prefixes[] = {1.0f,      1.0000001f, 1.5f,     2.0f,  3.1622776f, 3.1622777f, 5.0f,
                            9.999999f, 9.9999990f, 9.99999f, -1.0f, -9.999999f, -3.1622777f};
  const int powers[] = {0, 1, 2, 7, 29, 30, 41};
  for (float pa : prefixes) {
    for (float pb : prefixes) {
      for (int power : powers) {
        // The power of 11 is tried on either side, so each operand gets to be the larger one.
        // Against 41 the gap is exactly 30, the last at which both operands are still added.
        ExpectArithmeticAsStated(ScientificFloat(pa, 11), ScientificFloat(pb, power));
        ExpectArithmeticAsStated(ScientificFloat(pa, power), ScientificFloat(pb, 11));
      }
    }
  }
  // A seeded sweep: random prefixes and powers, and near-equal pairs whose difference cancels most digits.
  std::mt19937 rng(20240601);
  std::uniform_real_distribution<float> unit(1.0f, 10.0f);
  std::uniform_int_distribution<int> power(-60, 60);
  std::uniform_int_distribution<int> nearby(-3, 3);
  for (int i = 0; i < 20000; ++i) {
    float pa = unit(rng) * (rng() % 4 == 0 ? -1.0f : 1.0f);
    float pb = unit(rng) * (rng() % 4 == 0 ? -1.0f : 1.0f);
    int powerA = power(rng);
    // The offset is a multiple of ten up to 30 either way, which keeps every pair inside the range
    // where both operands count.
    ExpectArithmeticAsStated(ScientificFloat(pa, powerA), ScientificFloat(pb, powerA + nearby(rng) * 10));
    // Moves to the neighbouring float, so the difference with pa is a single step and nearly all
    // digits cancel.
    float close = std::nextafter(std::fabs(pa), rng() % 2 ? 10.0f : 1.0f);
    // A step up from the last float below 10 lands on 10, which the constructor would turn into 1
    // with a higher power, so the pair would no longer share its power.
    if (close >= 1.0f && close < 10.0f)
      ExpectArithmeticAsStated(ScientificFloat(pa, powerA),
                               ScientificFloat(std::copysign(close, pa), powerA));
  }
}

TEST(ScientificFloatTest, OverflowingPrefixesAreClampedNotInfinite) {
  // Unnormalised prefixes (direct writes) are the only way to overflow a float inside the operations.
  ScientificFloat huge = Raw(3e38f, 0);
  // 3e38 is close to the float maximum of about 3.4e38, so both the product and the sum overflow.
  // Only the prefix is clamped; the power stays 0, so the result does not keep the true magnitude.
  ExpectFields(huge * huge, 9.99f, 0, "product");
  ExpectFields(huge + huge, 9.99f, 0, "sum");
  ExpectFields(Raw(-3e38f, 0) + Raw(-3e38f, 0), -9.99f, 0, "negative sum");
}

TEST(ScientificFloatTest, DividingByZeroThrows) {
  EXPECT_THROW(ScientificFloat(1) / ScientificFloat(), DivideByZeroException);
  // A divisor counts as zero by its prefix alone, even if it carries a power.
  EXPECT_THROW(ScientificFloat(1) / Raw(0.0f, 9), DivideByZeroException);
}

TEST(ScientificFloatTest, OrderIsNumericIncludingSigns) {
  struct Case {
    const char* name;
    ScientificFloat a;
    ScientificFloat b;
    int order;  // sign of a - b
  };
  // MinValue is a tiny positive number, not the most negative one, so the negated maximum sorts
  // below it. In the row of two zeros, the stored power of 7 must not make them differ.
  const Case cases[] = {
      {"-5000 vs 1", ScientificFloat(-5000), ScientificFloat(1), -1},
      {"0.5 vs 0", ScientificFloat(0.5), ScientificFloat(), 1},
      {"-0.5 vs 0", ScientificFloat(-0.5), ScientificFloat(), -1},
      {"0 vs 0 with power 7", ScientificFloat(), Raw(0.0f, 7), 0},
      {"-2 vs -3", ScientificFloat(-2), ScientificFloat(-3), 1},
      {"-2000 vs -3", ScientificFloat(-2000), ScientificFloat(-3), -1},
      {"-0.002 vs -0.3", ScientificFloat(-0.002), ScientificFloat(-0.3), 1},
      {"5000 vs 999", ScientificFloat(5000), ScientificFloat(999), 1},
      {"1.5 vs 1.5", ScientificFloat(1.5), ScientificFloat(1.5f), 0},
      {"10^-40 vs -10^40", ScientificFloat(1.0f, -40), ScientificFloat(-1.0f, 40), 1},
      {"Max vs Min", ScientificFloat::MaxValue(), ScientificFloat::MinValue(), 1},
      {"-Max vs Min", ScientificFloat(-9.99999f, INT_MAX), ScientificFloat::MinValue(), -1},
  };
  for (const Case& c : cases) {
    // All six operators are checked on each row, so one that disagrees with the others is caught.
    EXPECT_EQ(c.a > c.b, c.order > 0) << c.name;
    EXPECT_EQ(c.a < c.b, c.order < 0) << c.name;
    EXPECT_EQ(c.a == c.b, c.order == 0) << c.name;
    EXPECT_EQ(c.a != c.b, c.order != 0) << c.name;
    EXPECT_EQ(c.a >= c.b, c.order >= 0) << c.name;
    EXPECT_EQ(c.a <= c.b, c.order <= 0) << c.name;
  }
  // Ties: Max gives the second operand, Min the first.
  EXPECT_EQ(ScientificFloat::Max(ScientificFloat(), Raw(0.0f, 7)).Power(), 7);
  // The operands are equal, so only the stored power, 0 or 7, reveals which one came back.
  EXPECT_EQ(ScientificFloat::Min(ScientificFloat(), Raw(0.0f, 7)).Power(), 0);
  EXPECT_EQ(ScientificFloat::Max(ScientificFloat(-5000), ScientificFloat(1)), ScientificFloat(1));
  EXPECT_EQ(ScientificFloat::Min(ScientificFloat(-5000), ScientificFloat(1)), ScientificFloat(-5000));
}

TEST(ScientificFloatTest, ConversionsKeepSevenSignificantDigits) {
  struct Case {
    const char* name;
    ScientificFloat value;
    float prefix;
    int power;
  };
  // Single-number constructors round to seven significant digits, integers included: 123456789
  // becomes 1.234568 with power 8. Rounding can carry into the power, as 9.9999996 becomes 1 with
  // power 1. The smallest float denormal becomes zero here, while the constructor taking a prefix
  // and a power keeps it.
  const Case cases[] = {
      {"int 123456789", ScientificFloat(123456789), 1.234568f, 8},
      {"int min", ScientificFloat(INT_MIN), -2.147484f, 9},
      {"int 0", ScientificFloat(0), 0.0f, 0},
      {"ulong max", ScientificFloat(std::numeric_limits<std::uint64_t>::max()), 1.844674f, 19},
      {"float 0", ScientificFloat(0.0f), 0.0f, 0},
      {"float -0", ScientificFloat(-0.0f), 0.0f, 0},
      {"float denorm min", ScientificFloat(std::numeric_limits<float>::denorm_min()), 0.0f, 0},
      {"float 1.005", ScientificFloat(1.005f), 1.005f, 0},
      {"float 1500", ScientificFloat(1500.0f), 1.5f, 3},
      {"float -0.25", ScientificFloat(-0.25f), -2.5f, -1},
      {"double 0.1", ScientificFloat(0.1), 1.0f, -1},
      // 1.2345675 is 1.23456749999999994 but 1.23456750000000 in 15 digits, then rounds half up.
      {"double 1.2345675", ScientificFloat(1.2345675), 1.234568f, 0},
      {"double 9.9999996", ScientificFloat(9.9999996), 1.0f, 1},
      {"double 1e308", ScientificFloat(1e308), 1.0f, 308},
      {"double 1e-320 (subnormal 9.99988867182683e-321)", ScientificFloat(1e-320), 9.999889f, -321},
      {"double denorm min", ScientificFloat(std::numeric_limits<double>::denorm_min()), 0.0f, 0},
  };
  for (const Case& c : cases) ExpectFields(c.value, c.prefix, c.power, c.name);
}

TEST(ScientificFloatTest, NonFiniteNumbersConvertWithAnError) {
  Engine::LogCapture log;
  // Conversion from one number does not throw: NaN logs an error and becomes zero. The constructor
  // taking a prefix and a power throws for a NaN prefix instead.
  ExpectFields(ScientificFloat(std::numeric_limits<double>::quiet_NaN()), 0.0f, 0, "NaN");
  ExpectFields(ScientificFloat(std::numeric_limits<float>::infinity()), 9.99999f, INT_MAX, "inf");
  ExpectFields(ScientificFloat(-std::numeric_limits<double>::infinity()), -9.99999f, INT_MAX, "-inf");
  EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
  EXPECT_TRUE(log.Contains("NaN cannot be converted to ScientificFloat"));
}

TEST(ScientificFloatTest, ConversionToDoubleLogsOverflow) {
  Engine::LogCapture log;
  EXPECT_EQ(static_cast<double>(ScientificFloat(1.5f, 3)), 1500.0);
  EXPECT_EQ(static_cast<double>(ScientificFloat(-2.0f, -1)), -0.2);
  EXPECT_EQ(log.Lines().size(), 0u);
  // An overflow yields 0, not infinity, so a caller cannot tell it from a true zero except through
  // the log.
  EXPECT_EQ(static_cast<double>(ScientificFloat(1.0f, 400)), 0.0);
  EXPECT_EQ(static_cast<double>(ScientificFloat(9.99999f, 308)), 0.0);  // the product leaves the range too
  EXPECT_EQ(log.Texts(Engine::LogType::Error),
            (std::vector<std::string>{"1E+400 cannot be converted to double. Overflow",
                                      "9.99999E+308 cannot be converted to double. Overflow"}));
}

TEST(ScientificFloatTest, ConversionToUnsignedClampsWithAnError) {
  Engine::LogCapture log;
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(1.5f, 3)), 1500u);
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(1.9f)), 1u);
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(-5.0f, -1)), 0u);  // -0.5 truncates to 0
  // 1.5 x 10^19 is above the signed 64-bit maximum but fits the unsigned one, so the conversion
  // must not pass through a signed integer.
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(1.5f, 19)), 15000000000000000000u);
  // Dropping a fraction is not an error; only values outside the range are logged.
  EXPECT_EQ(log.Lines().size(), 0u);
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  // 2 x 10^19 is just above the unsigned maximum of about 1.84 x 10^19. Values too large give that
  // maximum and negative ones give 0, each with its own error.
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(2.0f, 19)), max);
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(1.0f, 400)), max);
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(-1.5f, 3)), 0u);
  EXPECT_EQ(log.Texts(Engine::LogType::Error),
            (std::vector<std::string>{"2E+19 cannot be converted to ulong. Overflow",
                                      "1E+400 cannot be converted to ulong. Overflow",
                                      "-1.5E+3 cannot be converted to ulong. Negative"}));
}

TEST(ScientificFloatTest, ToStringShowsPrefixAndSignedPower) {
  // The power always carries a sign, even when it is zero, and the prefix drops needless zeros.
  // The overflow messages checked above contain this same text.
  EXPECT_EQ(ScientificFloat(1.5f, 3).ToString(), "1.5E+3");
  EXPECT_EQ(ScientificFloat(2.0f, -1).ToString(), "2E-1");
  EXPECT_EQ(ScientificFloat().ToString(), "0E+0");
  EXPECT_EQ(ScientificFloat(123456789).ToString(), "1.234568E+8");
  EXPECT_EQ(ScientificFloat(-9.99999f, INT_MAX).ToString(), "-9.99999E+2147483647");
  EXPECT_EQ(ScientificFloat::MinValue().ToString(), "9.99999E-2147483648");
}

TEST(ScientificFloatTest, JsonRoundTripsTheStoredFields) {
  const ScientificFloat values[] = {ScientificFloat(),           ScientificFloat(1.5f, 3),
                                    ScientificFloat::MaxValue(), ScientificFloat::MinValue(),
                                    ScientificFloat(1.1f, -7),   ScientificFloat(-9.99999f, 5),
                                    ScientificFloat(123456789),  Raw(25.0f, 1),
                                    Raw(1.00000012f, 2)};
  for (const ScientificFloat& value : values) {
    auto back = ScientificFloat::FromJsonText(value.ToJsonText());
    // ASSERT is needed here because the next line dereferences the result.
    ASSERT_TRUE(back.has_value()) << value.ToJsonText();
    // The comparison is exact, so the text must hold enough digits to recover the same float,
    // including 1.00000012, one step above 1. Unnormalised fields must also come back unchanged.
    ExpectFields(*back, value.Prefix(), value.Power(), value.ToJsonText());
  }
  // Member names, their order and the number style are all pinned: the shortest digits that give
  // the float back, and 0.0 for a zero prefix.
  EXPECT_EQ(ScientificFloat(1.5f, 3).ToJsonText(), R"({"_prefix":1.5,"_power":3})");
  EXPECT_EQ(ScientificFloat(1.1f, -7).ToJsonText(), R"({"_prefix":1.1,"_power":-7})");
  EXPECT_EQ(ScientificFloat().ToJsonText(), R"({"_prefix":0.0,"_power":0})");
  // Read as stored: no normalisation.
  ExpectFields(*ScientificFloat::FromJsonText(R"({"_power":1,"_prefix":25})"), 25.0f, 1, "unnormalised");
}

TEST(ScientificFloatTest, JsonRefusesWhatIsNotAStoredValue) {
  // Both members must be present and be numbers, and the power must be whole. 1e39 is beyond the
  // float range, and the two long powers lie one past either end of an int. Such values are
  // refused, not saturated as they are in construction.
  const char* texts[] = {
      "",
      "abc",
      "{}",
      "[1.5, 3]",
      R"({"_prefix":1.5})",
      R"({"_prefix":"1.5","_power":3})",
      R"({"_prefix":1.5,"_power":3.5})",
      R"({"_prefix":1e39,"_power":0})",
      R"({"_prefix":1.5,"_power":2147483648})",
      R"({"_prefix":1.5,"_power":-2147483649})",
      R"({"_prefix":null,"_power":0})",
  };
  for (const char* text : texts) EXPECT_FALSE(ScientificFloat::FromJsonText(text).has_value()) << text;
}

TEST(ScientificFloatTest, PropertyChangedFiresOnlyForChangedFields) {
  ScientificFloat value(1.5f, 3);
  int raised = 0;
  auto connection = value.PropertyChanged().Subscribe([&] { ++raised; });
  value.SetPrefix(1.5f);
  value.SetPower(3);
  // Writing the value a field already holds raises nothing.
  EXPECT_EQ(raised, 0);
  value.SetPrefix(2.0f);
  value.SetPower(4);
  EXPECT_EQ(raised, 2);
  // A copy takes the fields but not the subscribers, so changing it leaves the count alone.
  ScientificFloat copy = value;
  copy.SetPrefix(3.0f);
  EXPECT_EQ(raised, 2);
  value = ScientificFloat(7);  // assignment replaces the value, not the subscribers, and raises nothing
  // The assigned 7 has power 0, so this is a real change, and it shows that the original
  // subscriber is still attached.
  value.SetPower(1);
  EXPECT_EQ(raised, 3);
}

}  // namespace
}  // namespace Quenzo::FloatingPoint
