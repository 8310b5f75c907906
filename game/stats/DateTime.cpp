/*
 * Converts between calendar fields and ticks by way of a day count from 0001-01-01. Both
 * directions count years from 1 March, which puts the leap day at the end of a year and lets one
 * linear formula give the month starts.
 */
#include "game/stats/DateTime.h"

#include <cstdio>

namespace MorStats {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Days since 0001-01-01 in the proleptic Gregorian calendar (the civil-date algorithm over 400-year eras).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February belong to the March-based year that began in the previous calendar year.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 1 March gives 0, and 1 January (month index 10) gives
  // 1532 / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t daysSince0000March1 = era * 146097 + static_cast<std::int64_t>(doe);
  // 0001-01-01 is 306 days after 0000-03-01.
  return daysSince0000March1 - 306;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  const std::int64_t z = days + 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing, so day 1460, a 29 February, gives 1459 / 365 = 3 and
  // stays in year 3.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
}

}  // namespace

DateTime DateTime::FromDateAndTime(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t seconds = days * SecondsPerDay + hour * 3600LL + minute * 60LL + second;
  return DateTime(seconds * TicksPerSecond);
}

std::string DateTime::ToString() const {
  // Drops the fraction of a second. Ticks are never negative, so plain division and remainder are
  // enough.
  const std::int64_t totalSeconds = _ticks / TicksPerSecond;
  const std::int64_t days = totalSeconds / SecondsPerDay;
  const std::int64_t secondOfDay = totalSeconds % SecondsPerDay;
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(days, year, month, day);
  char text[96];  // room for any values, so the text is never cut
  std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02lld:%02lld:%02lld", month, day,
                static_cast<long long>(year), static_cast<long long>(secondOfDay / 3600),
                static_cast<long long>(secondOfDay / 60 % 60), static_cast<long long>(secondOfDay % 60));
  return text;
}

}  // namespace MorStats
