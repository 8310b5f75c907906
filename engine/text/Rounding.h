#pragma once

namespace Engine {

// The classic rounding helpers in double precision, independent of the floating-point rounding mode.
class Rounding {
 public:
  Rounding() = delete;

  // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static double HalfToEven(double value);
  // Rounds to `digits` decimals (0..15) by scaling with 10^digits, rounding halves to even and scaling
  // back; a magnitude of 1e16 or more is returned unchanged. Throws std::out_of_range for other digits.
  static double HalfToEven(double value, int digits);
  // Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
  static double HalfAwayFromZero(double value);
};

}  // namespace Engine
