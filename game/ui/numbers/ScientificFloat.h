#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace Quenzo::FloatingPoint {

// A big number prefix x 10^power with a single-precision prefix (0, or a magnitude in [1, 10) carrying
// the sign) and a 32-bit power. Every money amount of the game is one. Arithmetic is single precision
// where it touches the prefix, as the stored amounts and their labels depend on it.
//
// Order is numeric: negatives < zero < positives, magnitudes by power then prefix. Powers that would
// leave the 32-bit range saturate to +-MaxValue (above) or zero (below) instead of wrapping.
class ScientificFloat {
 public:
  // Zero.
  ScientificFloat() = default;
  // Normalised: prefix 0 gives zero; otherwise the magnitude is brought into [1, 10) with
  // floor(log10) in single precision (a magnitude rounded to 10 is kept). Throws std::invalid_argument
  // "Prefix of a scientific expression should be higher than 1!" when rounding leaves it below 1 (and for
  // a NaN prefix); an infinite prefix gives +-MaxValue.
  ScientificFloat(float prefix, int power);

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
  static ScientificFloat MaxValue();
  // 9.99999 x 10^-2147483648: the smallest positive magnitude, not the most negative value.
  static ScientificFloat MinValue();

  float Prefix() const { return _prefix; }
  // Stores without renormalising; raises PropertyChanged when the stored value changes.
  void SetPrefix(float prefix);
  int Power() const { return _power; }
  void SetPower(int power);
  // Created on first use, so plain values carry no event.
  Engine::Event<>& PropertyChanged();

  friend ScientificFloat operator+(const ScientificFloat& a, const ScientificFloat& b);
  friend ScientificFloat operator-(const ScientificFloat& a, const ScientificFloat& b);
  friend ScientificFloat operator*(const ScientificFloat& a, const ScientificFloat& b);
  // Throws DivideByZeroException for a zero divisor under a non-zero dividend; 0 / 0 is zero.
  friend ScientificFloat operator/(const ScientificFloat& a, const ScientificFloat& b);
  ScientificFloat& operator+=(const ScientificFloat& b) { return *this = *this + b; }
  ScientificFloat& operator-=(const ScientificFloat& b) { return *this = *this - b; }
  ScientificFloat& operator*=(const ScientificFloat& b) { return *this = *this * b; }
  ScientificFloat& operator/=(const ScientificFloat& b) { return *this = *this / b; }

  // Equal when both prefixes are 0 (whatever the powers), else when power and prefix are equal.
  friend bool operator==(const ScientificFloat& a, const ScientificFloat& b);
  friend bool operator>(const ScientificFloat& a, const ScientificFloat& b);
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

  static Fields Normalise(float prefix, std::int64_t power);
  static Fields Bounded(float prefix, std::int64_t power);
  static Fields AddInternal(float prefixA, float prefixB, int powerA, int powerB);
  static Fields MultiplyInternal(float prefixA, float prefixB, std::int64_t powerA, std::int64_t powerB);
  static ScientificFloat FromInteger(std::int64_t value);
  static ScientificFloat FromUnsigned(std::uint64_t value);
  static ScientificFloat FromExponentText(const std::string& text);
  void RaisePropertyChanged();

  float _prefix = 0.0f;
  int _power = 0;
  std::unique_ptr<Engine::Event<>> _propertyChanged;
};

}  // namespace Quenzo::FloatingPoint
