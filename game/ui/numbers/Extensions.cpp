#include "game/ui/numbers/Extensions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/math/Random.h"
#include "engine/text/FormatException.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "engine/text/Rounding.h"
#include "game/ui/numbers/PowersOfTen.h"

namespace Quenzo::FloatingPoint {
namespace {

constexpr size_t kMaxQuotedInput = 64;

Engine::FormatException NotAScientificNumber(std::string_view s) {
  std::string shown(s.substr(0, kMaxQuotedInput));
  if (s.size() > kMaxQuotedInput) shown += "...";
  return Engine::FormatException("Input string was not in a correct format: \"" + shown + "\"");
}

// The letter codes are 16-bit characters 'a' + offset; past z they run on through Unicode (and wrap at
// 16 bits). A lone surrogate has no UTF-8 form and shows as the replacement character.
void AppendCodeUnit(std::string& out, std::int64_t offset) {
  auto unit = static_cast<std::uint32_t>((static_cast<std::uint64_t>(offset) + 'a') & 0xFFFFu);
  if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

template <class RoundFn>
ScientificFloat& RoundPrefix(ScientificFloat& value, int digits, RoundFn round) {
  std::int64_t k = std::min<std::int64_t>(digits, std::llabs(static_cast<std::int64_t>(value.Power())));
  float scale = detail::Pow10f(k);
  float scaled = value.Prefix() * scale;
  if (scale == 0.0f || !std::isfinite(scaled)) return value;
  value.SetPrefix(round(scaled) / scale);
  return value;
}

}  // namespace

ScientificFloat Extensions::ParseScientificFloat(std::string_view s) {
  auto a = Engine::NumberParser::ParseSingle(s.substr(0, std::min<size_t>(6, s.size())));
  if (!a || (*a == 0.0f && s.size() == 1)) return ScientificFloat();
  size_t length = s.size();
  float prefix = *a / detail::Pow10f(static_cast<std::int64_t>(std::min<size_t>(5, length - 1)));
  int power =
      static_cast<int>(std::min<size_t>(length - 1, static_cast<size_t>(std::numeric_limits<int>::max())));
  try {
    return ScientificFloat(prefix, power);
  } catch (const std::invalid_argument&) {
    return ScientificFloat();  // outside text: a prefix the normalisation refuses reads as zero too
  }
}

ScientificFloat Extensions::ParseScientificFloatString(std::string_view s) {
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  size_t e = lower.find('e');
  if (e == std::string::npos || lower.find('e', e + 1) != std::string::npos) throw NotAScientificNumber(s);
  auto prefix = Engine::NumberParser::ParseSingle(std::string_view(lower).substr(0, e));
  auto power = Engine::NumberParser::ParseInt32(std::string_view(lower).substr(e + 1));
  if (!prefix || !power) throw NotAScientificNumber(s);
  if (*prefix == 0.0f && *power == 0) return ScientificFloat();
  try {
    return ScientificFloat(*prefix, *power);
  } catch (const std::invalid_argument&) {
    throw NotAScientificNumber(s);
  }
}

ScientificFloat Extensions::Random(const ScientificFloat& value, float min, float max,
                                   const RangeDraw& draw) {
  return value * ScientificFloat(draw(1.0f - min, 1.0f + max));
}

ScientificFloat Extensions::Random(const ScientificFloat& value, float min, float max) {
  return Random(value, min, max, [](float lo, float hi) { return Engine::Random::Range(lo, hi); });
}

ScientificFloat& Extensions::Round(ScientificFloat& value, int digits) {
  return RoundPrefix(value, digits, [](float x) {
    return static_cast<float>(Engine::Rounding::HalfToEven(static_cast<double>(x)));
  });
}

ScientificFloat& Extensions::FloorToInt(ScientificFloat& value, int digits) {
  return RoundPrefix(value, digits, [](float x) { return std::floor(x); });
}

double Extensions::ToDouble(const ScientificFloat& value) {
  return detail::Pow10(value.Power()) * static_cast<double>(value.Prefix());
}

std::string Extensions::Beautify(const ScientificFloat& data, int decimalPlaces) {
  return Beautify(data, decimalPlaces, Engine::CultureInfo::Current());
}

std::string Extensions::Beautify(const ScientificFloat& data, int decimalPlaces,
                                 const Engine::CultureInfo& culture) {
  const int power = data.Power();
  const double prefix = static_cast<double>(data.Prefix());
  if (power < 3) return Engine::NumberFormatter::FormatDouble(detail::Pow10(power) * prefix, "n0", culture);
  std::string format = "0.";
  format.append(static_cast<size_t>(std::max(decimalPlaces, 0)), '#');
  double v = Engine::Rounding::HalfToEven(detail::Pow10(power % 3) * prefix, 3);
  return Engine::NumberFormatter::FormatDouble(v, format, culture) + PresentationPostFix(power);
}

std::string Extensions::PresentationPostFix(int power) {
  int n = power / 3;
  switch (n) {
    case 1:
      return "K";
    case 2:
      return "M";
    case 3:
      return "B";
    case 4:
      return "T";
    default:
      break;
  }
  if (n < 5) return "";
  std::string suffix;
  AppendCodeUnit(suffix, (n - 5) / 26);
  AppendCodeUnit(suffix, (n - 5) % 26);
  return suffix;
}

}  // namespace Quenzo::FloatingPoint
