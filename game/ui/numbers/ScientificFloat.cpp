/*
 * Converts plain numbers to and from a prefix with a power of ten, and holds the slower arithmetic
 * paths and the JSON form. A plain number is written as exponent text, which is split, parsed and
 * normalised, so it keeps seven significant digits. The slow paths take what the inline operators
 * turn away and bring the power back into the 32-bit range. The setters and the JSON reader store
 * their fields as given, so later arithmetic can meet prefixes outside [1, 10).
 */
#include "game/ui/numbers/ScientificFloat.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "game/ui/numbers/DivideByZeroException.h"
#include "game/ui/numbers/PowersOfTen.h"

namespace Quenzo::FloatingPoint {
namespace {

// 2^64 is exact as a double, while the largest 64-bit integer is not, so the overflow test
// compares against this with >=.
constexpr double kTwoTo64 = 18446744073709551616.0;

// log10 as the single-precision math helpers compute it: in double, rounded to float.
float Log10f(float x) {
  return static_cast<float>(std::log10(static_cast<double>(x)));
}

}  // namespace

ScientificFloat::ScientificFloat(float value) {
  // A NaN fails this compare and goes on to the logged branch below; zero of either sign leaves
  // here with the default fields.
  if (std::fabs(value) <= std::numeric_limits<float>::denorm_min()) return;
  if (std::isnan(value) || std::isinf(value)) {
    Engine::Debug::LogError(Engine::NumberFormatter::FormatSingle(value) +
                            " cannot be converted to ScientificFloat");
    if (std::isinf(value)) *this = value > 0 ? MaxValue() : ScientificFloat(Fields{-kMaxPrefix, INT32_MAX});
    return;
  }
  *this = FromExponentText(Engine::NumberFormatter::FormatSingle(value, "E6"));
}

ScientificFloat::ScientificFloat(double value) {
  if (std::fabs(value) <= std::numeric_limits<double>::denorm_min()) return;
  if (std::isnan(value) || std::isinf(value)) {
    Engine::Debug::LogError(Engine::NumberFormatter::FormatDouble(value) +
                            " cannot be converted to ScientificFloat");
    if (std::isinf(value)) *this = value > 0 ? MaxValue() : ScientificFloat(Fields{-kMaxPrefix, INT32_MAX});
    return;
  }
  *this = FromExponentText(Engine::NumberFormatter::FormatDouble(value, "E6"));
}

ScientificFloat ScientificFloat::FromInteger(std::int64_t value) {
  if (value == 0) return ScientificFloat();
  return FromExponentText(Engine::NumberFormatter::FormatInt64(value, "E6"));
}

// Kept apart from the signed path because values above 2^63 - 1 do not fit an int64.
ScientificFloat ScientificFloat::FromUnsigned(std::uint64_t value) {
  if (value == 0) return ScientificFloat();
  return FromExponentText(Engine::NumberFormatter::FormatUInt64(value, "E6"));
}

// "d.ddddddE+ddd": the mantissa is read as a float, the exponent as an int, then normalised.
ScientificFloat ScientificFloat::FromExponentText(const std::string& text) {
  // For 123456789 the text is "1.234568E+008": the part before the E gives 1.234568, the part
  // after it gives 8. Text without an E, or with an unreadable half, yields zero instead of an
  // error.
  size_t e = text.find('E');
  if (e == std::string::npos) return ScientificFloat();
  auto prefix = Engine::NumberParser::ParseSingle(std::string_view(text).substr(0, e));
  auto power = Engine::NumberParser::ParseInt32(std::string_view(text).substr(e + 1));
  if (!prefix || !power) return ScientificFloat();
  return ScientificFloat(Normalise(*prefix, *power));
}

void ScientificFloat::SetPrefix(float prefix) {
  // Float equality decides: 0 and -0 count as the same value, while a NaN differs even from itself
  // and so raises the event again.
  if (_prefix == prefix) return;
  _prefix = prefix;
  RaisePropertyChanged();
}

void ScientificFloat::SetPower(int power) {
  if (_power == power) return;
  _power = power;
  RaisePropertyChanged();
}

Engine::Event<>& ScientificFloat::PropertyChanged() {
  if (!_propertyChanged) _propertyChanged = std::make_unique<Engine::Event<>>();
  return *_propertyChanged;
}

// Only the two setters come here. Assignment, and with it += and the like, writes the fields
// directly and notifies nobody.
void ScientificFloat::RaisePropertyChanged() {
  if (_propertyChanged && _propertyChanged->HasSubscribers()) _propertyChanged->Raise();
}

// Divides by the power of ten below the magnitude and moves that power into the exponent: 1234
// with power 5 gives n = 3, so 1.234 with power 8; 0.05 gives n = -2, so 5 with the power lowered
// by 2.
ScientificFloat::Fields ScientificFloat::NormaliseSlow(float prefix, std::int64_t power) {
  if (prefix == 0.0f) return {};
  float m = std::fabs(prefix);
  if (std::isinf(m)) return Bounded(prefix > 0 ? kMaxPrefix : -kMaxPrefix, kMaxPower);
  if (m >= 10.0f || m < 1.0f) {
    // Finite and non-zero, so the floor lies within a few dozen decades.
    auto n = static_cast<std::int64_t>(std::floor(Log10f(m)));
    m = m / detail::Pow10f(n);
    power += n;
  }
  // Written as a negated compare so that a NaN, which skips the scaling above, is refused too.
  // Rounding can also lead here: the log of 99.9999924 rounds to 2, and dividing by 100 leaves
  // just under 1.
  if (!(m >= 1.0f)) throw std::invalid_argument("Prefix of a scientific expression should be higher than 1!");
  return Bounded(std::copysign(m, prefix), power);
}

ScientificFloat::Fields ScientificFloat::AddUnusual(float s, int m) {
  // Keep the result finite, or refuse a NaN.
  if (std::isinf(s)) s = ClampPrefix(s);
  // Normalise throws for a NaN, so no fields come back from this call.
  if (std::isnan(s)) return Normalise(s, m);
  // Log and division run in double because a single-precision power of ten this small would itself
  // be subnormal and short of digits. A sum of 3e-40 gives shift -40 and prefix 3.
  double n = std::floor(std::log10(std::fabs(static_cast<double>(s))));
  auto shift = static_cast<std::int64_t>(n);
  float scaled = static_cast<float>(static_cast<double>(s) / detail::Pow10(shift));
  return Normalise(ClampPrefix(scaled), static_cast<std::int64_t>(m) + shift);
}

ScientificFloat::Fields ScientificFloat::MultiplyUnusual(float q, std::int64_t powerA, std::int64_t powerB) {
  // Only prefixes stored unnormalised can reach here: keep the result finite, or refuse a NaN.
  if (std::isinf(q)) q = ClampPrefix(q);
  if (std::isnan(q)) return Normalise(q, 0);
  // A product of tiny prefixes can underflow to 0, which has no logarithm.
  if (q == 0.0f) return {};
  // Truncation leaves a q below 1 still short of [1, 10), and Normalise does the rest: 0.05 gives
  // k = -1 and 0.5, then 5 with -2 in total.
  auto k = static_cast<std::int64_t>(std::trunc(Log10f(std::fabs(q))));
  return Normalise(ClampPrefix(q / detail::Pow10f(k)), powerA + powerB + k);
}

void ScientificFloat::ThrowDivideByZero() {
  throw DivideByZeroException("Attempted to divide by zero.");
}

ScientificFloat::operator double() const {
  double scale = detail::Pow10(_power);
  double value = scale * static_cast<double>(_prefix);
  // Both need the test: 5 x 10^308 has a finite scale but overflows in the product, and a zero
  // prefix under an infinite scale gives NaN, which a test of the product for infinity would miss.
  // Powers far below the range give 0 without a log line.
  if (std::isinf(scale) || std::isinf(value)) {
    Engine::Debug::LogError(ToString() + " cannot be converted to double. Overflow");
    return 0.0;
  }
  return value;
}

ScientificFloat::operator std::uint64_t() const {
  // Leaves before the scaling, since 0 times an infinite scale would be NaN and be logged as an
  // overflow.
  if (_prefix == 0.0f) return 0;
  double scale = detail::Pow10(_power);
  double value = scale * static_cast<double>(_prefix);
  if (std::isnan(value) || value <= -1.0) {
    Engine::Debug::LogError(ToString() + (std::isnan(value) ? " cannot be converted to ulong. Overflow"
                                                            : " cannot be converted to ulong. Negative"));
    return 0;
  }
  if (value < 0.0) return 0;  // above -1 truncation gives 0 anyway
  // The range checks must stay ahead of the cast, because converting a double outside the target
  // range is undefined behaviour. An infinite value ends here as well.
  if (value >= kTwoTo64) {
    Engine::Debug::LogError(ToString() + " cannot be converted to ulong. Overflow");
    return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(value);
}

std::string ScientificFloat::ToString() const {
  // A negative power brings its own minus sign, so only the plus is added by hand.
  return Engine::NumberFormatter::FormatSingle(_prefix) + (_power >= 0 ? "E+" : "E") +
         Engine::NumberFormatter::FormatInt64(_power);
}

nlohmann::json ScientificFloat::ToJson() const {
  // The shortest text of the float read as a double dumps as that text again ("1.5", not 1.5000000596...).
  double prefix = static_cast<double>(_prefix);
  if (std::isfinite(prefix)) {
    auto shortest = Engine::NumberParser::ParseDouble(Engine::NumberFormatter::FormatSingle(_prefix, "R"));
    // The shorter number is used only if it reads back to the same float; otherwise the plainly
    // widened prefix stays.
    if (shortest && static_cast<float>(*shortest) == _prefix) prefix = *shortest;
  }
  nlohmann::json json = nlohmann::json::object();
  json["_prefix"] = prefix;
  json["_power"] = _power;
  return json;
}

std::string ScientificFloat::ToJsonText() const {
  nlohmann::json json = ToJson();
  // The default json type sorts its keys, which would put "_power" first; the ordered type keeps
  // the order of insertion.
  nlohmann::ordered_json ordered;
  ordered["_prefix"] = json["_prefix"];
  ordered["_power"] = json["_power"];
  return ordered.dump();
}

std::optional<ScientificFloat> ScientificFloat::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  auto prefix = json.find("_prefix");
  auto power = json.find("_power");
  if (prefix == json.end() || power == json.end()) return std::nullopt;
  if (!prefix->is_number() || !power->is_number_integer()) return std::nullopt;
  double prefixValue = prefix->get<double>();
  // Checked as a double, before the narrowing to float below could leave the float range.
  if (!std::isfinite(prefixValue) || std::fabs(prefixValue) > static_cast<double>(kFloatMax))
    return std::nullopt;
  std::int64_t powerValue = 0;
  if (power->is_number_unsigned()) {
    // Compared while still unsigned: 2^64 - 1 cast to int64 would become -1 and pass the range
    // check below.
    if (power->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxPower)) return std::nullopt;
    powerValue = static_cast<std::int64_t>(power->get<std::uint64_t>());
  } else {
    powerValue = power->get<std::int64_t>();
  }
  if (powerValue > kMaxPower || powerValue < kMinPower) return std::nullopt;
  return ScientificFloat(Fields{static_cast<float>(prefixValue), static_cast<int>(powerValue)});
}

std::optional<ScientificFloat> ScientificFloat::FromJsonText(std::string_view text) {
  // With exceptions switched off, malformed text comes back as a discarded value.
  nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return FromJson(json);
}

}  // namespace Quenzo::FloatingPoint
