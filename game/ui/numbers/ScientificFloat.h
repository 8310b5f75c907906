#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/ui/numbers/PowersOfTen.h"

namespace Quenzo::FloatingPoint {

// A big number prefix x 10^power with a single-precision prefix (0, or a magnitude in [1, 10) carrying
// the sign) and a 32-bit power. Every money amount of the game is one. Arithmetic is single precision
// where it touches the prefix, as the stored amounts and their labels depend on it.
//
// Order is numeric: negatives < zero < positives, magnitudes by power then prefix. Powers that would
// leave the 32-bit range saturate to +-MaxValue (above) or zero (below) instead of wrapping.
//
// The operators are inline: money math runs them in bulk, and with normalised operands each is a few
// float operations and compares; anything unusual (zero sums, unnormalised or non-finite prefixes, a
// refused prefix) leaves through an out-of-line path.
class ScientificFloat {
 public:
  // Zero.
  ScientificFloat() = default;
  // Normalised: prefix 0 gives zero; otherwise the magnitude is brought into [1, 10) with
  // floor(log10) in single precision (a magnitude rounded to 10 is kept). Throws std::invalid_argument
  // "Prefix of a scientific expression should be higher than 1!" when rounding leaves it below 1 (and for
  // a NaN prefix); an infinite prefix gives +-MaxValue.
  ScientificFloat(float prefix, int power) : ScientificFloat(Normalise(prefix, power)) {}

  // Conversions from plain numbers (implicit, as they meet amounts everywhere): the number written with
  // seven significant digits ("E6" by the classic rules: a double goes through 15 digits first), read
  // back as prefix and power. Magnitudes up to the smallest subnormal give zero; NaN gives zero and
  // infinities +-MaxValue, each with an error log line.
  ScientificFloat(float value);   // NOLINT(google-explicit-constructor)
  ScientificFloat(double value);  // NOLINT(google-explicit-constructor)
  template <std::integral T>
  requires(!std::same_as<T, bool>) ScientificFloat(T value) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      *this = FromInteger(static_cast<std::int64_t>(value));
    } else {
      *this = FromUnsigned(static_cast<std::uint64_t>(value));
    }
  }

  // Copies carry the value only; subscribers of PropertyChanged stay with the object they subscribed to.
  ScientificFloat(const ScientificFloat& other) : _prefix(other._prefix), _power(other._power) {}
  ScientificFloat& operator=(const ScientificFloat& other) {
    _prefix = other._prefix;
    _power = other._power;
    return *this;
  }
  ~ScientificFloat() = default;

  static ScientificFloat Zero() { return ScientificFloat(); }
  // 9.99999 x 10^2147483647.
  static ScientificFloat MaxValue() { return ScientificFloat(Fields{kMaxPrefix, INT32_MAX}); }
  // 9.99999 x 10^-2147483648: the smallest positive magnitude, not the most negative value.
  static ScientificFloat MinValue() { return ScientificFloat(Fields{kMaxPrefix, INT32_MIN}); }

  float Prefix() const { return _prefix; }
  // Stores without renormalising; raises PropertyChanged when the stored value changes.
  void SetPrefix(float prefix);
  int Power() const { return _power; }
  void SetPower(int power);
  // Created on first use, so plain values carry no event.
  Engine::Event<>& PropertyChanged();

  friend ScientificFloat operator+(const ScientificFloat& a, const ScientificFloat& b) {
    if (Gap(a, b) <= kMaxAddGap)
      return ScientificFloat(AddInternal(a._prefix, b._prefix, a._power, b._power));
    // Across a wider gap the larger magnitude is the sum; zero's power says nothing about magnitude.
    if (b._prefix == 0.0f) return a;
    if (a._prefix == 0.0f) return b;
    return a._power > b._power ? a : b;
  }
  friend ScientificFloat operator-(const ScientificFloat& a, const ScientificFloat& b) {
    if (Gap(a, b) <= kMaxAddGap)
      return ScientificFloat(AddInternal(a._prefix, -b._prefix, a._power, b._power));
    if (b._prefix == 0.0f) return a;
    if (a._prefix != 0.0f && a._power > b._power) return a;
    return ScientificFloat(Normalise(-b._prefix, b._power));
  }
  friend ScientificFloat operator*(const ScientificFloat& a, const ScientificFloat& b) {
    if (a._prefix == 0.0f || b._prefix == 0.0f) return ScientificFloat();
    return ScientificFloat(MultiplyInternal(a._prefix, b._prefix, a._power, b._power));
  }
  // Throws DivideByZeroException for a zero divisor under a non-zero dividend; 0 / 0 is zero.
  friend ScientificFloat operator/(const ScientificFloat& a, const ScientificFloat& b) {
    if (a._prefix == 0.0f) return ScientificFloat();
    if (b._prefix == 0.0f) ThrowDivideByZero();
    // 10 / prefix lies in (1, 10], which keeps the product below 100.
    return ScientificFloat(
        MultiplyInternal(a._prefix, 10.0f / b._prefix, a._power, -static_cast<std::int64_t>(b._power) - 1));
  }
  ScientificFloat& operator+=(const ScientificFloat& b) { return *this = *this + b; }
  ScientificFloat& operator-=(const ScientificFloat& b) { return *this = *this - b; }
  ScientificFloat& operator*=(const ScientificFloat& b) { return *this = *this * b; }
  ScientificFloat& operator/=(const ScientificFloat& b) { return *this = *this / b; }

  // Equal when both prefixes are 0 (whatever the powers), else when power and prefix are equal.
  friend bool operator==(const ScientificFloat& a, const ScientificFloat& b) {
    if (a._prefix == 0.0f && b._prefix == 0.0f) return true;
    return a._power == b._power && a._prefix == b._prefix;
  }
  // Without branches, as the signs of money values change from one operation to the next. Between
  // values of one sign the order is that of (power, |prefix|), reversed for negatives; the key packs the
  // pair into one integer (the bit patterns of non-negative floats are ordered as their values), and
  // flipping every bit reverses the order.
  friend bool operator>(const ScientificFloat& a, const ScientificFloat& b) {
    const int signA = SignOf(a._prefix);
    const int signB = SignOf(b._prefix);
    const std::int64_t flip = -static_cast<std::int64_t>(signA < 0);
    const bool sameSignGreater = ((OrderKey(a) ^ flip) > (OrderKey(b) ^ flip)) & (signA != 0);
    return (signA > signB) | ((signA == signB) & sameSignGreater);
  }
  friend bool operator<(const ScientificFloat& a, const ScientificFloat& b) { return b > a; }
  friend bool operator>=(const ScientificFloat& a, const ScientificFloat& b) { return a == b || a > b; }
  friend bool operator<=(const ScientificFloat& a, const ScientificFloat& b) { return a == b || a < b; }

  // a when a > b, else b (ties give b).
  static ScientificFloat Max(const ScientificFloat& a, const ScientificFloat& b) { return a > b ? a : b; }
  // b when a > b, else a (ties give a).
  static ScientificFloat Min(const ScientificFloat& a, const ScientificFloat& b) { return a > b ? b : a; }

  // 10^power x prefix. Beyond the double range: the error log line "<ToString()> cannot be converted to
  // double. Overflow" and 0.
  explicit operator double() const;
  // Truncated toward zero. A value of 2^64 or more gives the largest value with "<ToString()> cannot be
  // converted to ulong. Overflow"; a value of -1 or less gives 0 with "... Negative"; both logged as errors.
  explicit operator std::uint64_t() const;

  // Debug text: the prefix with up to seven significant digits, "E+" (power >= 0) or "E", the power:
  // 1.5E+3, 2E-1. Invariant culture.
  std::string ToString() const;

  // The persisted form {"_prefix": number, "_power": integer}; the prefix is written with the fewest
  // digits that read back to the same float.
  nlohmann::json ToJson() const;
  std::string ToJsonText() const;
  // Reads the two members as stored, without normalising. nullopt unless both are present, the prefix is
  // a finite number in the float range and the power an integer in the 32-bit range.
  static std::optional<ScientificFloat> FromJson(const nlohmann::json& json);
  static std::optional<ScientificFloat> FromJsonText(std::string_view text);

 private:
  struct Fields {
    float prefix = 0.0f;
    int power = 0;
  };
  explicit ScientificFloat(Fields fields) : _prefix(fields.prefix), _power(fields.power) {}

  static constexpr float kMaxPrefix = 9.99999f;
  static constexpr float kClampedPrefix = 9.99f;
  static constexpr float kFloatMax = std::numeric_limits<float>::max();
  // Beyond this many decades the smaller operand cannot change a single-precision sum.
  static constexpr std::int64_t kMaxAddGap = 30;
  static constexpr std::int64_t kMaxPower = std::numeric_limits<int>::max();
  static constexpr std::int64_t kMinPower = std::numeric_limits<int>::min();

  // A float's bit pattern; the compiler builtin behind std::bit_cast, which the web build's library lacks.
  static constexpr std::uint32_t BitsOf(float x) { return __builtin_bit_cast(std::uint32_t, x); }
  static int SignOf(float prefix) {
    return static_cast<int>(prefix > 0.0f) - static_cast<int>(prefix < 0.0f);
  }
  static std::int64_t OrderKey(const ScientificFloat& x) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x._power)) << 32) |
           (BitsOf(x._prefix) & 0x7FFFFFFFu);
  }
  static std::int64_t Gap(const ScientificFloat& a, const ScientificFloat& b) {
    std::int64_t gap = static_cast<std::int64_t>(a._power) - b._power;
    return gap < 0 ? -gap : gap;
  }
  // lo <= |x| < hi for finite positive bounds in one compare: the bit patterns of non-negative floats are
  // ordered as their values, and NaN lies above infinity.
  static bool MagnitudeIn(float x, std::uint32_t lo, std::uint32_t hi) {
    return (BitsOf(x) & 0x7FFFFFFFu) - lo < hi - lo;
  }
  static constexpr std::uint32_t kBitsOfOne = __builtin_bit_cast(std::uint32_t, 1.0f);
  static constexpr std::uint32_t kBitsOfTen = __builtin_bit_cast(std::uint32_t, 10.0f);
  static constexpr std::uint32_t kBitsOfHundred = __builtin_bit_cast(std::uint32_t, 100.0f);
  static constexpr std::uint32_t kBitsOfFloatMax = __builtin_bit_cast(std::uint32_t, kFloatMax);
  static constexpr std::uint32_t kBitsOfFloatMin =
      __builtin_bit_cast(std::uint32_t, std::numeric_limits<float>::min());

  // Float overflow inside a sum or product keeps a finite mantissa instead of an infinity.
  static float ClampPrefix(float x) {
    if (MagnitudeIn(x, 0, kBitsOfFloatMax)) return x;
    if (x >= kFloatMax) return kClampedPrefix;
    if (x <= -kFloatMax) return -kClampedPrefix;
    return x;
  }

  // A prefix already in [1, 10) is kept; anything else goes through floor(log10) in NormaliseSlow.
  static Fields Normalise(float prefix, std::int64_t power) {
    if (MagnitudeIn(prefix, kBitsOfOne, kBitsOfTen)) return Bounded(prefix, power);
    return NormaliseSlow(prefix, power);
  }
  static Fields NormaliseSlow(float prefix, std::int64_t power);
  // Powers computed in 64 bits come back into range: above saturates to +-MaxValue, below is zero.
  static Fields Bounded(float prefix, std::int64_t power) {
    if (static_cast<std::uint64_t>(power - kMinPower) <= static_cast<std::uint64_t>(kMaxPower - kMinPower))
      return {prefix, static_cast<int>(power)};
    if (power > kMaxPower) return {prefix < 0 ? -kMaxPrefix : kMaxPrefix, INT32_MAX};
    return {};
  }

  // The two prefixes shifted to the smaller power (at most kMaxAddGap decades apart, which the callers
  // check) and summed in single precision; the sum is rescaled by 10^floor(log10 |sum|) in double
  // precision.
  static Fields AddInternal(float prefixA, float prefixB, int powerA, int powerB) {
    static_assert(kMaxAddGap <= detail::kPow10fHigh);
    int m = std::min(powerA, powerB);
    float sA = ClampPrefix(detail::kPow10f[static_cast<size_t>(powerA - m - detail::kPow10fLow)] * prefixA);
    float sB = ClampPrefix(detail::kPow10f[static_cast<size_t>(powerB - m - detail::kPow10fLow)] * prefixB);
    float s = sA + sB;
    if (s == 0.0f) return {};
    if (!MagnitudeIn(s, kBitsOfFloatMin, kBitsOfFloatMax + 1)) return AddUnusual(s, m);
    int n = detail::FloorLog10(std::fabs(s));
    float scaled = static_cast<float>(static_cast<double>(s) / detail::Pow10(n));
    return Normalise(ClampPrefix(scaled), static_cast<std::int64_t>(m) + n);
  }
  // A subnormal, infinite or NaN sum, which only prefixes stored unnormalised can give.
  static Fields AddUnusual(float s, int m);

  // The single-precision product is scaled by 10^k, k = trunc(log10 |q|) in single precision. For
  // normalised operands |q| lies in [1, 100), where k is 1 from 10 on. The one exception, 99.9999924 (the
  // largest float below 100, whose log10 rounds to 2), ends on the same fields by either k.
  static Fields MultiplyInternal(float prefixA, float prefixB, std::int64_t powerA, std::int64_t powerB) {
    float q = prefixA * prefixB;
    if (!MagnitudeIn(q, kBitsOfOne, kBitsOfHundred)) return MultiplyUnusual(q, powerA, powerB);
    // Computed rather than branched on, as a product crosses 10 about half the time; q / 1 is q.
    const int tens = static_cast<int>((BitsOf(q) & 0x7FFFFFFFu) >= kBitsOfTen);
    return Normalise(q / (1.0f + 9.0f * static_cast<float>(tens)), powerA + powerB + tens);
  }
  static Fields MultiplyUnusual(float q, std::int64_t powerA, std::int64_t powerB);
  [[noreturn]] static void ThrowDivideByZero();
  static ScientificFloat FromInteger(std::int64_t value);
  static ScientificFloat FromUnsigned(std::uint64_t value);
  static ScientificFloat FromExponentText(const std::string& text);
  void RaisePropertyChanged();

  float _prefix = 0.0f;
  int _power = 0;
  std::unique_ptr<Engine::Event<>> _propertyChanged;
};

}  // namespace Quenzo::FloatingPoint
