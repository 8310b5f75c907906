#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/CultureInfo.h"
#include "game/ui/numbers/ScientificFloat.h"

namespace Quenzo::FloatingPoint {

// Operations on ScientificFloat: conversions, parsing, rounding and the short display text.
class Extensions {
 public:
  Extensions() = delete;

  // The conversions of the ScientificFloat constructors; integers take the exact decimal route.
  template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) static ScientificFloat Scientify(T value) {
    return ScientificFloat(value);
  }

  // A string of decimal digits: its first min(6, length) characters read as a float a give
  // (a / 10^min(5, length - 1)) x 10^(length - 1); "123456789" is 1.23456 x 10^8. Text that does not
  // read as a number, and "0", give zero.
  static ScientificFloat ParseScientificFloat(std::string_view s);
  // "<prefix>e<power>" in either case ("1.5E3" is 1.5 x 10^3); prefix 0 with power 0 is zero. Throws
  // Engine::FormatException for anything else: a missing, extra or unreadable piece, or a prefix the
  // normalisation refuses.
  static ScientificFloat ParseScientificFloatString(std::string_view s);

  // Draws a uniform float in [lo, hi], both ends included (the engine's random range).
  using RangeDraw = std::function<float(float lo, float hi)>;
  // value x a uniform float from [1 - min, 1 + max].
  static ScientificFloat Random(const ScientificFloat& value, float min, float max, const RangeDraw& draw);
  // The same with the engine's shared generator.
  static ScientificFloat Random(const ScientificFloat& value, float min, float max);

  // With k = min(digits, |power|): prefix = round(prefix x 10^k) / 10^k in single precision, halves to
  // even. Changes `value` itself (without renormalising) and returns it. A scale beyond the float range
  // leaves the prefix as it is.
  static ScientificFloat& Round(ScientificFloat& value, int digits);
  // As Round, with the floor.
  static ScientificFloat& FloorToInt(ScientificFloat& value, int digits);

  // 10^power x prefix, unchecked.
  static double ToDouble(const ScientificFloat& value);

  // The money label: below 10^3 the whole number grouped ("n0"); otherwise the value within its band of
  // three decades rounded to 3 decimals (halves to even), written with at most `decimalPlaces` decimals
  // and the band's suffix: 1500 -> "1.5K", 1.2345e16 -> "12.35aa". Separators of the current culture.
  static std::string Beautify(const ScientificFloat& data, int decimalPlaces);
  static std::string Beautify(const ScientificFloat& data, int decimalPlaces,
                              const Engine::CultureInfo& culture);

  // Suffix of the band of `power`: n = power / 3; "", K, M, B, T for n = 0..4, then two lower-case
  // letters: aa (10^15), ab, ... az, ba ... (past z the codes simply continue).
  static std::string PresentationPostFix(int power);
};

}  // namespace Quenzo::FloatingPoint
