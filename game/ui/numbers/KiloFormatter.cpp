/*
 * Shortens plain integers for display with a K, M, B or T suffix. All KiloFormat overloads end in
 * Format, which sends magnitudes from 10000 up to Banded and the rest to the grouped number
 * format, then turns commas into points.
 */
#include "game/ui/numbers/KiloFormatter.h"

#include <algorithm>

#include "engine/text/NumberFormatter.h"

namespace Game::Scripts::Helpers::Extensions {
namespace {

// A magnitude of 10000 or more: whole tenths of the band's unit, truncated, then the suffix. Integer
// arithmetic throughout, so neither "x 10" nor the most negative input can overflow.
std::string Banded(std::uint64_t magnitude, bool withTrillions, const Engine::CultureInfo& culture) {
  std::uint64_t divisor = 1000;
  const char* suffix = "K";
  if (withTrillions && magnitude >= 1000000000000ull) {
    divisor = 1000000000000ull;
    suffix = "T";
  } else if (magnitude >= 1000000000ull) {
    divisor = 1000000000ull;
    suffix = "B";
  } else if (magnitude >= 1000000ull) {
    divisor = 1000000ull;
    suffix = "M";
  }
  // Dividing by a tenth of the unit keeps one decimal and cuts the rest: 12399 / 100 = 123 reads
  // as 12.3, and 1050000 / 100000 = 10 as 1.
  auto tenths = static_cast<std::int64_t>(magnitude / (divisor / 10));
  return Engine::NumberFormatter::FormatDecimal(tenths, 1, "0.#", culture) + suffix;
}

std::string Format(std::int64_t num, bool withTrillions, const Engine::CultureInfo& culture) {
  std::string text;
  if (num >= 10000) {
    text = Banded(static_cast<std::uint64_t>(num), withTrillions, culture);
  } else if (num <= -10000) {
    text.push_back('-');
    // Negating after the cast is unsigned arithmetic, so the lowest 64-bit value gives 2^63, which
    // a signed negation could not hold.
    text += Banded(0 - static_cast<std::uint64_t>(num), withTrillions, culture);
  } else {
    text = Engine::NumberFormatter::FormatInt64(num, "N0", culture);
  }
  // Runs on the finished text, so it changes a decimal comma as well as group commas.
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

}  // namespace

std::string KiloFormatter::KiloFormat(std::int32_t num) {
  return KiloFormat(num, Engine::CultureInfo::Current());
}

std::string KiloFormatter::KiloFormat(std::int32_t num, const Engine::CultureInfo& culture) {
  // A 32-bit number ends at 2147483647, shown as 2.1B, so trillions are never needed here.
  return Format(num, false, culture);
}

std::string KiloFormatter::KiloFormat(std::int64_t num) {
  return KiloFormat(num, Engine::CultureInfo::Current());
}

std::string KiloFormatter::KiloFormat(std::int64_t num, const Engine::CultureInfo& culture) {
  return Format(num, true, culture);
}

}  // namespace Game::Scripts::Helpers::Extensions
