#include "game/ui/numbers/Extensions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/math/Random.h"
#include "engine/text/FormatException.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "engine/text/Rounding.h"
#include "game/ui/numbers/PowersOfTen.h"

namespace Quenzo::FloatingPoint {
namespace {

constexpr size_t kMaxQuotedInput = 64;

std::uint64_t Pow10Integer(int k) {
  std::uint64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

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

// A label built in place; Append refuses what does not fit, which sends the label to the general path.
class LabelText {
 public:
  bool Append(char c) {
    if (_size == sizeof _text) return false;
    _text[_size++] = c;
    return true;
  }
  bool Append(const std::string& s) {
    if (s.size() > sizeof _text - _size) return false;
    std::memcpy(_text + _size, s.data(), s.size());
    _size += s.size();
    return true;
  }
  // The decimal digits of `value`, at least `minDigits` of them.
  bool AppendDigits(std::uint64_t value, int minDigits) {
    char digits[20];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 || count < minDigits);
    while (count > 0) {
      if (!Append(digits[--count])) return false;
    }
    return true;
  }
  std::string Take() const { return std::string(_text, _size); }

 private:
  char _text[48];
  size_t _size = 0;
};

// The common labels without the general number formatter; false sends the label to the general path,
// which gives the same text for everything accepted here (ExtensionsTest compares the two).
//
// Below 10^3 ("n0"): the formatter rounds the 15-digit decimal of the value half away from zero. Below
// 10^5 that decimal lies within 10^-10 of the value, so away from a half the nearest integer is the
// answer; a value within 10^-6 of a half, or one with more digits than a group, is left to the formatter.
//
// From 10^3 on ("0.##" and so on): v = r / 1000 in double precision for the integer r the 3-decimal
// rounding gives. For |r| below 10^12 the 15-digit decimal of v is exactly r / 1000 (v is within half an
// ulp of it, far inside half a step of 15 digits), so rounding to the label's decimals is integer
// arithmetic on r.
bool ShortLabel(LabelText& out, const ScientificFloat& data, int decimalPlaces,
                const Engine::CultureInfo& culture) {
  const int power = data.Power();
  const double prefix = static_cast<double>(data.Prefix());
  if (power < 3) {
    double value = detail::Pow10(power) * prefix;
    double magnitude = std::fabs(value);
    if (!(magnitude < 1e5)) return false;
    double whole = std::floor(magnitude);
    double fraction = magnitude - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const std::vector<int>& groups = culture.NumberGroupSizes();
    bool grouped = !groups.empty() && groups[0] > 0 && !culture.NumberGroupSeparator().empty();
    if (grouped && groups[0] <= 5 && rounded >= Pow10Integer(groups[0])) return false;
    if (rounded != 0 && value < 0 && !out.Append(culture.NegativeSign())) return false;
    return out.AppendDigits(rounded, 1);
  }
  double scaled = detail::Pow10(power % 3) * prefix;
  if (!(std::fabs(scaled) < 1e9)) return false;
  double thousandths = Engine::Rounding::HalfToEven(scaled * 1000.0);
  auto r = static_cast<std::uint64_t>(std::fabs(thousandths));
  int decimals = std::clamp(decimalPlaces, 0, 3);
  // Half away from zero at the label's last decimal.
  std::uint64_t step = Pow10Integer(3 - decimals);
  std::uint64_t units = (r + step / 2) / step;
  std::uint64_t unitsPerWhole = Pow10Integer(decimals);
  std::uint64_t whole = units / unitsPerWhole;
  std::uint64_t fraction = units % unitsPerWhole;
  if (units != 0 && thousandths < 0 && !out.Append(culture.NegativeSign())) return false;
  if (!out.AppendDigits(whole, 1)) return false;
  if (fraction != 0) {
    int digits = decimals;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    if (!out.Append(culture.NumberDecimalSeparator()) || !out.AppendDigits(fraction, digits)) return false;
  }
  int band = power / 3;
  if (band <= 4) return out.Append("KMBT"[band - 1]);
  int first = (band - 5) / 26;
  if (first >= 26) return out.Append(Extensions::PresentationPostFix(power));
  return out.Append(static_cast<char>('a' + first)) && out.Append(static_cast<char>('a' + (band - 5) % 26));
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
  LabelText label;
  if (ShortLabel(label, data, decimalPlaces, culture)) return label.Take();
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
