/*
 * Builds its rounding on std::round, which takes halves away from zero; the overload with digits
 * relies on the single-argument one for ties.
 */
#include "engine/text/Rounding.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

double Rounding::HalfToEven(double value) {
  // For 2.5 this gives 3, then the tie branch replaces it with 2 * round(1.25) = 2.
  double rounded = std::round(value);
  // value - trunc(value) is exact, so a true half is seen exactly.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return rounded;
}

double Rounding::HalfToEven(double value, int digits) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (digits < 0 || digits > 15) throw std::out_of_range("Rounding digits must be between 0 and 15");
  // Doubles this large have no fraction left to round.
  if (std::fabs(value) < 1e16) {
    double power10 = kPowers[digits];
    value *= power10;
    value = HalfToEven(value);
    value /= power10;
  }
  return value;
}

double Rounding::HalfAwayFromZero(double value) {
  return std::round(value);
}

}  // namespace Engine
