/*
 * Checks rounding to whole numbers and to a number of decimal digits, with ties going to even or
 * away from zero.
 */
#include "engine/text/Rounding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Engine {
namespace {

TEST(RoundingTest, HalvesGoToEvenOnlyWhenExactlyHalf) {
  struct Case {
    double value;
    double expected;
  };
  // 0.49999999999999994 is the largest double below a half; adding 0.5 gives exactly 1.0, so
  // rounding by floor(x + 0.5) would return 1 here.
  const Case cases[] = {{2.5, 2.0},       {3.5, 4.0},    {-2.5, -2.0}, {0.5, 0.0},
                        {1.5, 2.0},       {2.6, 3.0},    {-2.6, -3.0}, {0.49999999999999994, 0.0},
                        {4.5e15, 4.5e15}, {1e300, 1e300}};
  for (const Case& c : cases) EXPECT_EQ(Rounding::HalfToEven(c.value), c.expected) << c.value;
  EXPECT_EQ(Rounding::HalfAwayFromZero(2.5), 3.0);
  EXPECT_EQ(Rounding::HalfAwayFromZero(-2.5), -3.0);
}

TEST(RoundingTest, DigitsScaleByPowersOfTen) {
  // Scaled by 1000 this is about 1004.999995, which rounds to 1005 and divides back to 1.005.
  EXPECT_EQ(Rounding::HalfToEven(static_cast<double>(1.005f), 3), 1.005);
  EXPECT_EQ(Rounding::HalfToEven(0.125, 2), 0.12);
  // 2.675 is 2.67499999999999982..., but the scaled product rounds to the tie 267.5, which goes to even.
  EXPECT_EQ(Rounding::HalfToEven(2.675, 2), 2.68);
  EXPECT_EQ(Rounding::HalfToEven(12.3456, 0), 12.0);
  // Doubles this large have no fractional part left to round.
  EXPECT_EQ(Rounding::HalfToEven(1.5e16, 3), 1.5e16);
  EXPECT_THROW(Rounding::HalfToEven(1.0, 16), std::out_of_range);
  EXPECT_THROW(Rounding::HalfToEven(1.0, -1), std::out_of_range);
}

}  // namespace
}  // namespace Engine
