/*
 * Checks the compact form of 32-bit and 64-bit integers, where digits past the first decimal are
 * cut and never rounded up. Expected texts use a point in each culture tested, and the current
 * culture is restored after use.
 */
#include "game/ui/numbers/KiloFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/text/CultureInfo.h"

namespace Game::Scripts::Helpers::Extensions {
namespace {

TEST(KiloFormatterTest, IntBandsTruncateToOneDecimal) {
  struct Case {
    std::int32_t num;
    const char* expected;
  };
  // From 10000 on, the number is divided by its unit and cut to one decimal: 19999 gives 19.9K,
  // and 1050000 gives 1.0, shown as 1M. The minimum is included because its positive counterpart
  // does not fit in 32 bits.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {9999, "9.999"},
      {-9999, "-9.999"},
      {10000, "10K"},
      {-10000, "-10K"},
      {12399, "12.3K"},
      {-12345, "-12.3K"},
      {19999, "19.9K"},
      {999999, "999.9K"},
      {1000000, "1M"},
      {1050000, "1M"},
      {1234567890, "1.2B"},
      {2147483647, "2.1B"},
      {std::numeric_limits<std::int32_t>::min(), "-2.1B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KiloFormatter::KiloFormat(c.num, Engine::CultureInfo::Invariant()), c.expected) << c.num;
}

TEST(KiloFormatterTest, LongAddsTrillions) {
  struct Case {
    std::int64_t num;
    const char* expected;
  };
  // T is the largest unit, so the 64-bit maximum keeps seven digits in front of it.
  const Case cases[] = {
      {1000000000, "1B"},
      {999999999999, "999.9B"},
      {1000000000000, "1T"},
      {-1234567890123, "-1.2T"},
      {std::numeric_limits<std::int64_t>::max(), "9223372T"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372T"},
      {9999, "9.999"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KiloFormatter::KiloFormat(c.num, Engine::CultureInfo::Invariant()), c.expected) << c.num;
}

TEST(KiloFormatterTest, CommasBecomePointsInEveryCulture) {
  const Engine::CultureInfo de = *Engine::CultureInfo::Find("de-DE");
  const Engine::CultureInfo fr = *Engine::CultureInfo::Find("fr-FR");
  EXPECT_EQ(KiloFormatter::KiloFormat(12399, de), "12.3K");
  EXPECT_EQ(KiloFormatter::KiloFormat(9999, de), "9.999");
  EXPECT_EQ(KiloFormatter::KiloFormat(12399, fr), "12.3K");
  EXPECT_EQ(KiloFormatter::KiloFormat(9999, fr), "9\u202F999");  // only commas are replaced
  // The overloads without a culture use this global setting, hence the reset at the end.
  Engine::CultureInfo::SetCurrent(de);
  EXPECT_EQ(KiloFormatter::KiloFormat(1050000), "1M");
  EXPECT_EQ(KiloFormatter::KiloFormat(std::int64_t{1234567}), "1.2M");
  Engine::CultureInfo::SetCurrent(Engine::CultureInfo::Invariant());
}

}  // namespace
}  // namespace Game::Scripts::Helpers::Extensions
