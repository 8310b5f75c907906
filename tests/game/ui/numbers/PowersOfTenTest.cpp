#include "game/ui/numbers/PowersOfTen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace Quenzo::FloatingPoint::detail {
namespace {

float FromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t BitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

TEST(PowersOfTenTest, TablesMatchTheLibraryPow) {
  // Across the inline table, the wide one behind it and past both ends.
  for (int k = -450; k <= 450; ++k) EXPECT_EQ(Pow10(k), std::pow(10.0, k)) << k;
  for (int k = -70; k <= 70; ++k) {
    double p = std::pow(10.0, k);
    float expected = p > static_cast<double>(std::numeric_limits<float>::max())
                         ? std::numeric_limits<float>::infinity()
                         : static_cast<float>(p);
    EXPECT_EQ(Pow10f(k), expected) << k;
  }
  EXPECT_EQ(Pow10(std::numeric_limits<std::int64_t>::min()), 0.0);
  EXPECT_TRUE(std::isinf(Pow10(std::numeric_limits<std::int64_t>::max())));
}

TEST(PowersOfTenTest, FloorLog10MatchesTheLogarithm) {
  auto expectAgrees = [](float x) {
    EXPECT_EQ(FloorLog10(x), static_cast<int>(std::floor(std::log10(static_cast<double>(x))))) << x;
  };
  // Each power of ten in the float range and the floats just around it, where an estimate goes wrong.
  for (int k = -38; k <= 38; ++k) {
    std::uint32_t centre = BitsOf(static_cast<float>(std::pow(10.0, k)));
    for (std::uint32_t bits = centre - 64; bits <= centre + 64; ++bits) expectAgrees(FromBits(bits));
  }
  expectAgrees(std::numeric_limits<float>::min());
  expectAgrees(std::numeric_limits<float>::max());
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> normalBits(0x00800000u, 0x7F7FFFFFu);
  for (int i = 0; i < 200000; ++i) expectAgrees(FromBits(normalBits(rng)));
}

}  // namespace
}  // namespace Quenzo::FloatingPoint::detail
