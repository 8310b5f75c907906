#pragma once

#include <cstdint>
#include <string>

#include "engine/text/CultureInfo.h"

namespace Game::Scripts::Helpers::Extensions {

// Short texts for plain integers: from 10000 on, one truncated decimal and K, M, B (and T for 64-bit):
// 12399 -> "12.3K", 1050000 -> "1M"; below, the grouped whole number. Commas become points at the end,
// so "9,999" shows as "9.999" whatever the culture's separators are.
class KiloFormatter {
 public:
  KiloFormatter() = delete;

  static std::string KiloFormat(std::int32_t num);
  static std::string KiloFormat(std::int32_t num, const Engine::CultureInfo& culture);
  static std::string KiloFormat(std::int64_t num);
  static std::string KiloFormat(std::int64_t num, const Engine::CultureInfo& culture);
};

}  // namespace Game::Scripts::Helpers::Extensions
