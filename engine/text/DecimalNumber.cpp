/*
 * Builds the digits-and-scale form of a number from a double, an integer or a scaled integer,
 * rounds it, and turns digits with an exponent back into a double. Trailing zeros are trimmed
 * without touching the scale, which counts from the front of the digits. Doubles pass through
 * scientific text, so the first rounding is done on the binary value by the library; Round then
 * works on the decimal digits alone.
 */
#include "engine/text/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace Engine::detail {
namespace {

void TrimTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Writes a positive finite value as "d.ddde[+-]xx" with `precision` significant digits.
size_t WriteScientific(char* buffer, size_t size, double value, int precision) {
#if defined(__cpp_lib_to_chars)
  // Scientific form has one digit before the point, so one less than precision follows it.
  auto result = std::to_chars(buffer, buffer + size, value, std::chars_format::scientific, precision - 1);
  return result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer) : 0;
#else
  // Standard libraries without floating to_chars (the web build's): its C library knows only the "C"
  // locale, so printf writes a '.' there and rounds exactly.
  int written = std::snprintf(buffer, size, "%.*e", precision - 1, value);
  return written > 0 && static_cast<size_t>(written) < size ? static_cast<size_t>(written) : 0;
#endif
}

std::optional<double> ReadDouble(const std::string& text) {
#if defined(__cpp_lib_to_chars)
  double value = 0.0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec == std::errc()) return value;
  return std::nullopt;
#else
  // See WriteScientific: only the "C" locale exists where this branch is compiled.
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
#endif
}

}  // namespace

DecimalNumber DecimalNumber::FromDouble(double value, int precision) {
  DecimalNumber number;
  number.precision = precision;
  if (std::isnan(value)) {
    number.kind = Kind::NaN;
    return number;
  }
  if (std::isinf(value)) {
    number.kind = Kind::Infinity;
    number.negative = value < 0;
    return number;
  }
  if (value == 0.0) return number;  // the classic rules give zero no sign, -0 included
  number.negative = std::signbit(value);
  char buffer[64];
  // With precision 15, 1234.5 becomes "1.23450000000000e+03": the digits without the point, then
  // exponent 3. The scale is one more, 4, because the stored form has the point before the first
  // digit: 0.12345 x 10^4.
  size_t length = WriteScientific(buffer, sizeof buffer, std::fabs(value), precision);
  size_t i = 0;
  for (; i < length && buffer[i] != 'e'; ++i) {
    if (buffer[i] >= '0' && buffer[i] <= '9') number.digits.push_back(buffer[i]);
  }
  int exponent = 0;
  if (i < length) {
    const char* p = buffer + i + 1;
    // from_chars accepts a leading '-' but no '+'.
    if (*p == '+') ++p;
    std::from_chars(p, buffer + length, exponent);
  }
  number.scale = exponent + 1;
  TrimTrailingZeros(number.digits);
  return number;
}

DecimalNumber DecimalNumber::FromInteger(std::uint64_t magnitude, bool negative, int precision) {
  DecimalNumber number;
  number.source = Source::Integer;
  number.precision = precision;
  if (magnitude == 0) return number;
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  number.digits.assign(buffer, result.ptr);
  // Taken before trimming: 1500 keeps scale 4 while its digits shrink to "15".
  number.scale = static_cast<int>(number.digits.size());
  number.negative = negative;
  TrimTrailingZeros(number.digits);
  return number;
}

DecimalNumber DecimalNumber::FromDecimal(std::int64_t unscaled, int decimals) {
  // Negating as unsigned avoids overflow for the smallest int64.
  std::uint64_t magnitude =
      unscaled < 0 ? 0 - static_cast<std::uint64_t>(unscaled) : static_cast<std::uint64_t>(unscaled);
  DecimalNumber number = FromInteger(magnitude, unscaled < 0, 29);
  number.source = Source::Decimal;
  // 1250 with 2 decimals has digits "125" and scale 4 - 2 = 2, which is 12.5. Zero keeps scale 0.
  if (!number.IsZero()) number.scale -= decimals;
  return number;
}

void DecimalNumber::Round(int pos) {
  int length = static_cast<int>(digits.size());
  int i = 0;
  while (i < pos && i < length) ++i;
  // Rounding up passes over nines first: "996" at scale 1, cut to two digits, loses them all and
  // becomes "1" at scale 2, so 9.96 gives 10. A pos of 0 can still round up to one digit, as 0.5
  // to 1; a negative pos gives zero.
  if (i == pos && i < length && digits[i] >= '5') {
    while (i > 0 && digits[i - 1] == '9') --i;
    if (i > 0) {
      ++digits[i - 1];
    } else {
      ++scale;
      digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && digits[i - 1] == '0') --i;
  }
  if (i == 0) {
    scale = 0;
    negative = false;
  }
  digits.resize(i);
}

std::optional<double> DecimalToDouble(bool negative, std::string_view digits, std::int64_t exponent) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return negative ? -0.0 : 0.0;
  digits.remove_prefix(first);
  size_t last = digits.find_last_not_of('0');
  // Dropped trailing zeros move into the exponent: "1200" with -1 becomes "12" with 1.
  exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
  digits = digits.substr(0, last + 1);
  // Decimal exponent of the leading digit decides the clear cases before any text is built.
  std::int64_t leading = exponent + static_cast<std::int64_t>(digits.size()) - 1;
  if (leading > 309) return std::nullopt;
  if (leading < -400) return negative ? -0.0 : 0.0;
  std::string text;
  text.reserve(digits.size() + 24);
  if (negative) text.push_back('-');
  text.append(digits);
  text.push_back('e');
  char buffer[24];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, exponent);
  text.append(buffer, written.ptr);
  std::optional<double> value = ReadDouble(text);
  if (!value) {
    // Out of range: below the smallest subnormal reads as zero, above the largest double is refused.
    if (leading < 0) return negative ? -0.0 : 0.0;
    return std::nullopt;
  }
  // The strtod path reports overflow as infinity rather than as a failed read.
  if (std::isinf(*value)) return std::nullopt;
  return value;
}

}  // namespace Engine::detail
