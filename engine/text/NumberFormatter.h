#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/CultureInfo.h"

namespace Engine {

// Number to text by the classic formatting rules, with an explicit culture.
//
// A double is first reduced to 15 significant digits (correctly rounded), a float to 7; integers and
// decimals keep all their digits. Every format then rounds those digits half away from zero, so 2.5 with
// "0" gives "3" and 1.005 (1.00499999999999989...) with "0.##" gives "1.01". Zero never shows a sign.
//
// Standard formats are a letter and up to two digits: "G" (and the empty format), "E", "F", "N" (grouped),
// "R" (round trip: 15 digits, or 17 when 15 do not read back; 7 or 9 for a float) and, for integers, "D".
// Any other text is a custom format: '0', '#', '.', ',' (grouping, or scaling by 1000 before the point),
// '%', per mille, "E+0"-style exponents, ';' sections (positive;negative;zero), quotes and '\' escapes.
// An unsupported standard letter throws FormatException.
class NumberFormatter {
 public:
  NumberFormatter() = delete;

  static std::string FormatDouble(double value, std::string_view format = "G",
                                  const CultureInfo& culture = CultureInfo::Invariant());
  static std::string FormatSingle(float value, std::string_view format = "G",
                                  const CultureInfo& culture = CultureInfo::Invariant());
  static std::string FormatInt64(std::int64_t value, std::string_view format = "G",
                                 const CultureInfo& culture = CultureInfo::Invariant());
  static std::string FormatUInt64(std::uint64_t value, std::string_view format = "G",
                                  const CultureInfo& culture = CultureInfo::Invariant());
  // The exact decimal unscaled x 10^-decimals (decimals >= 0), e.g. (123, 1) is 12.3.
  static std::string FormatDecimal(std::int64_t unscaled, int decimals, std::string_view format = "G",
                                   const CultureInfo& culture = CultureInfo::Invariant());
};

}  // namespace Engine
