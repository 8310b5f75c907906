#pragma once

#include <cstdint>

namespace Quenzo::FloatingPoint::detail {

// 10^k as the double power function gives it; 0 below the double range, infinity above.
double Pow10(std::int64_t k);
// 10^k as the single-precision power function gives it (the double power rounded to float).
float Pow10f(std::int64_t k);

}  // namespace Quenzo::FloatingPoint::detail
