/*
 * Pins down how Unix timestamps become dates, including the values at the ends of the range.
 */
#include "utils/DateTimeExtensions.h"

#include <gtest/gtest.h>

namespace ZelkoUtils {
namespace {

TEST(DateTimeExtensions, SecondsAndMillisecondsFromTheEpoch) {
  using std::chrono::milliseconds;
  // The argument's type picks the unit: 86400 as int32_t is seconds, 86400000 as int64_t is
  // milliseconds, both one day.
  const auto day = DateTimeExtensions::DateTime(milliseconds(86400000));
  EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(int32_t{86400}), day);
  EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(int64_t{86400000}), day);
  // Zero counts as no date, not as the epoch.
  for (int32_t seconds : {0, -1})
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(seconds), DateTimeExtensions::MinValue());
  for (int64_t ms : {int64_t{0}, int64_t{-5}})
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(ms), DateTimeExtensions::MinValue());
  EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(INT64_MAX), DateTimeExtensions::MaxValue());
}

}  // namespace
}  // namespace ZelkoUtils
