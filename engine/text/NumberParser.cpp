/*
 * Turns text into numbers with one left-to-right scan over a Cursor, taking the sign and
 * separators from the culture. The integer parsers share a template that reads an unsigned 64-bit
 * magnitude and then checks it against the target type. The floating-point path collects
 * significant digits and a power of ten for DecimalToDouble, and the float version narrows that
 * result. A parse succeeds only if the scan reaches the end of the text.
 */
#include "engine/text/NumberParser.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/text/DecimalNumber.h"

namespace Engine {
namespace {

bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : _text(text) {}
  bool AtEnd() const { return _at >= _text.size(); }
  char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
  void Advance() { ++_at; }
  size_t Position() const { return _at; }
  void Reset(size_t at) { _at = at; }
  // An empty token never matches: an empty group separator would otherwise succeed without moving
  // and keep the digit loop in ParseDouble running forever. Callers must keep _at within the text,
  // since substr throws beyond its end.
  bool Match(const std::string& token) {
    if (token.empty() || _text.substr(_at, token.size()) != token) return false;
    _at += token.size();
    return true;
  }
  void SkipWhite() {
    while (!AtEnd() && IsWhite(Peek())) Advance();
  }

 private:
  std::string_view _text;
  size_t _at = 0;
};

// Leading sign by the culture; true when negative.
bool ReadSign(Cursor& cursor, const CultureInfo& culture) {
  if (cursor.Match(culture.NegativeSign())) return true;
  cursor.Match(culture.PositiveSign());
  return false;
}

std::optional<std::uint64_t> ReadMagnitude(std::string_view text, const CultureInfo& culture,
                                           bool& negative) {
  Cursor cursor(text);
  cursor.SkipWhite();
  negative = ReadSign(cursor, culture);
  if (!IsDecimalDigit(cursor.Peek())) return std::nullopt;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  while (IsDecimalDigit(cursor.Peek())) {
    std::uint64_t digit = static_cast<std::uint64_t>(cursor.Peek() - '0');
    // Tests before multiplying whether the next value would pass 18446744073709551615: after
    // 1844674407370955161 the digit 5 still fits, while 6 sets overflow. Unsigned wrap-around is
    // well defined, and the flag discards the wrapped value.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
    magnitude = magnitude * 10 + digit;
    cursor.Advance();
  }
  cursor.SkipWhite();
  if (!cursor.AtEnd() || overflow) return std::nullopt;
  return magnitude;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text, const CultureInfo& culture) {
  bool negative = false;
  auto magnitude = ReadMagnitude(text, culture, negative);
  if (!magnitude) return std::nullopt;
  using Unsigned = std::make_unsigned_t<Int>;
  const std::uint64_t max = static_cast<Unsigned>(std::numeric_limits<Int>::max());
  if (negative) {
    // The negative range reaches one further than the positive: for 32 bits, 2147483648 passes
    // here and is negated in unsigned arithmetic to give -2147483648 without signed overflow.
    if (*magnitude > max + 1) return std::nullopt;
    return static_cast<Int>(0 - static_cast<Unsigned>(*magnitude));
  }
  if (*magnitude > max) return std::nullopt;
  return static_cast<Int>(*magnitude);
}

}  // namespace

std::optional<double> NumberParser::ParseDouble(std::string_view text, const CultureInfo& culture) {
  Cursor cursor(text);
  cursor.SkipWhite();
  bool negative = ReadSign(cursor, culture);
  std::string digits;
  std::int64_t exponent = 0;
  bool anyDigit = false;
  bool inFraction = false;
  while (!cursor.AtEnd()) {
    char c = cursor.Peek();
    if (IsDecimalDigit(c)) {
      anyDigit = true;
      // Leading zeros are dropped, yet zeros in the fraction still lower the exponent: "0.05"
      // gives digits "5" and exponent -2. Zero leaves digits empty, so anyDigit is tracked
      // separately.
      if (!(digits.empty() && c == '0')) digits.push_back(c);
      if (inFraction) --exponent;
      cursor.Advance();
    } else if (!inFraction && cursor.Match(culture.NumberDecimalSeparator())) {
      inFraction = true;
    } else if (!inFraction && anyDigit && cursor.Match(culture.NumberGroupSeparator())) {
      // Group separators are allowed anywhere in the integer part after its first digit.
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (cursor.Peek() == 'e' || cursor.Peek() == 'E') {
    size_t beforeExponent = cursor.Position();
    cursor.Advance();
    bool exponentNegative = ReadSign(cursor, culture);
    if (IsDecimalDigit(cursor.Peek())) {
      std::int64_t value = 0;
      while (IsDecimalDigit(cursor.Peek())) {
        // Anything past a million decades is out of range either way; stop growing there.
        if (value < 1000000) value = value * 10 + (cursor.Peek() - '0');
        cursor.Advance();
      }
      // Adds to the shift from the fraction: "12.5e3" has digits "125" and exponent -1, which
      // becomes 2.
      exponent += exponentNegative ? -value : value;
    } else {
      // Back to the 'e', so that the end test below refuses "1e" and "1e+".
      cursor.Reset(beforeExponent);
    }
  }
  cursor.SkipWhite();
  if (!cursor.AtEnd()) return std::nullopt;
  return detail::DecimalToDouble(negative, digits, exponent);
}

std::optional<float> NumberParser::ParseSingle(std::string_view text, const CultureInfo& culture) {
  auto value = ParseDouble(text, culture);
  if (!value) return std::nullopt;
  // Halfway between the largest float and the next power of two still rounds down to the largest float.
  constexpr double kFloatLimit = 3.4028235677973366e38;
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  double magnitude = std::fabs(*value);
  if (magnitude >= kFloatLimit) return std::nullopt;
  // A double such as 3.4028235e38 lies just above the largest float but below the limit, so it is
  // clamped explicitly rather than left to the cast.
  if (magnitude > static_cast<double>(kFloatMax)) return *value < 0 ? -kFloatMax : kFloatMax;
  return static_cast<float>(*value);
}

std::optional<std::int32_t> NumberParser::ParseInt32(std::string_view text, const CultureInfo& culture) {
  return ParseInteger<std::int32_t>(text, culture);
}

std::optional<std::int64_t> NumberParser::ParseInt64(std::string_view text, const CultureInfo& culture) {
  return ParseInteger<std::int64_t>(text, culture);
}

}  // namespace Engine
