#include "game/ui/numbers/PowersOfTen.h"

#include <cmath>

namespace Quenzo::FloatingPoint::detail {
namespace {

constexpr int kDoubleLow = -400;
constexpr int kDoubleHigh = 400;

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

}  // namespace

double Pow10Wide(std::int64_t k) {
  if (k < kDoubleLow) return 0.0;
  if (k > kDoubleHigh) return std::numeric_limits<double>::infinity();
  return DoubleTable()[static_cast<size_t>(k - kDoubleLow)];
}

}  // namespace Quenzo::FloatingPoint::detail
