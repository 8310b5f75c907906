#include "game/ui/numbers/PowersOfTen.h"

#include <array>
#include <cmath>
#include <limits>

namespace Quenzo::FloatingPoint::detail {
namespace {

constexpr int kDoubleLow = -400;
constexpr int kDoubleHigh = 400;
constexpr int kFloatLow = -60;
constexpr int kFloatHigh = 60;

// Filled once from the library's pow, so every use sees the same rounding as a direct call.
const std::array<double, kDoubleHigh - kDoubleLow + 1>& DoubleTable() {
  static const auto table = [] {
    std::array<double, kDoubleHigh - kDoubleLow + 1> t{};
    for (int k = kDoubleLow; k <= kDoubleHigh; ++k)
      t[static_cast<size_t>(k - kDoubleLow)] = std::pow(10.0, k);
    return t;
  }();
  return table;
}

const std::array<float, kFloatHigh - kFloatLow + 1>& FloatTable() {
  static const auto table = [] {
    std::array<float, kFloatHigh - kFloatLow + 1> t{};
    for (int k = kFloatLow; k <= kFloatHigh; ++k) {
      double p = std::pow(10.0, k);
      t[static_cast<size_t>(k - kFloatLow)] = p > static_cast<double>(std::numeric_limits<float>::max())
                                                  ? std::numeric_limits<float>::infinity()
                                                  : static_cast<float>(p);
    }
    return t;
  }();
  return table;
}

}  // namespace

double Pow10(std::int64_t k) {
  if (k < kDoubleLow) return 0.0;
  if (k > kDoubleHigh) return std::numeric_limits<double>::infinity();
  return DoubleTable()[static_cast<size_t>(k - kDoubleLow)];
}

float Pow10f(std::int64_t k) {
  if (k < kFloatLow) return 0.0f;
  if (k > kFloatHigh) return std::numeric_limits<float>::infinity();
  return FloatTable()[static_cast<size_t>(k - kFloatLow)];
}

}  // namespace Quenzo::FloatingPoint::detail
