#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::detail {

// A number as decimal digits, the working form of the formatter: value = 0.d1d2d3... x 10^scale.
// Digits carry no leading or trailing zeros; zero has no digits and no sign.
struct DecimalNumber {
  enum class Kind { Finite, NaN, Infinity };
  enum class Source { Floating, Integer, Decimal };

  // `value` correctly rounded to `precision` significant digits (ties to even on the exact binary value).
  static DecimalNumber FromDouble(double value, int precision);
  static DecimalNumber FromInteger(std::uint64_t magnitude, bool negative, int precision);
  // unscaled x 10^-decimals, all digits kept.
  static DecimalNumber FromDecimal(std::int64_t unscaled, int decimals);

  // Keeps the first `pos` digits, rounding half away from zero on the next digit; a number rounded to
  // nothing becomes an unsigned zero.
  void Round(int pos);

  char DigitAt(size_t i) const { return i < digits.size() ? digits[i] : '\0'; }
  bool IsZero() const { return digits.empty(); }

  Kind kind = Kind::Finite;
  Source source = Source::Floating;
  bool negative = false;
  int scale = 0;
  int precision = 0;  // significant digits of "G" without an explicit precision
  std::string digits;
};

// digits x 10^exponent (digits: ASCII decimal digits, possibly empty) as the nearest double, read without
// the process locale; nullopt when the magnitude is beyond the double range.
std::optional<double> DecimalToDouble(bool negative, std::string_view digits, std::int64_t exponent);

}  // namespace Engine::detail
