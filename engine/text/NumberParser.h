#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/text/CultureInfo.h"

namespace Engine {

// Text to number by the classic parsing rules with an explicit culture (invariant by default); never
// consults the process locale. Every function returns nullopt for malformed or out-of-range text.
class NumberParser {
 public:
  NumberParser() = delete;

  // [white][sign]digits-with-group-separators[.digits][(e|E)[sign]digits][white]; at least one digit
  // before or after the point. Correctly rounded; beyond the double range is refused, below it reads 0.
  static std::optional<double> ParseDouble(std::string_view text,
                                           const CultureInfo& culture = CultureInfo::Invariant());
  // As ParseDouble, then rounded to float; a result beyond the float range is refused.
  static std::optional<float> ParseSingle(std::string_view text,
                                          const CultureInfo& culture = CultureInfo::Invariant());
  // [white][sign]digits[white].
  static std::optional<std::int32_t> ParseInt32(std::string_view text,
                                                const CultureInfo& culture = CultureInfo::Invariant());
  static std::optional<std::int64_t> ParseInt64(std::string_view text,
                                                const CultureInfo& culture = CultureInfo::Invariant());
};

}  // namespace Engine
