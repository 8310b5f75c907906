/*
 * Supplies the current UTC time from a replaceable source and converts between millisecond time
 * points and calendar dates. Both directions count days in 400-year eras of 146097 days whose
 * years start on 1 March, which puts the leap day last.
 */
#include "tq/ZelTqClock.h"

#include <cstdio>

namespace ZelkoTQ {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  // Rounds down where plain division rounds toward zero. One millisecond before 1970 gives day -1,
  // not 0, so ToCivil reads it as 23:59:59 on 31 December 1969.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 1970-01-01 from a proleptic Gregorian date and back.
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February belong to the previous March-based year, as its months 10 and 11.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

ZelTqClock::Source& ZelTqClock::CurrentSource() {
  static Source source;
  return source;
}

ZelTqClock::TimePoint ZelTqClock::UtcNow() {
  if (const Source& source = CurrentSource()) return source();
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void ZelTqClock::SetSource(Source source) {
  CurrentSource() = std::move(source);
}

}  // namespace ZelkoTQ

namespace ZelkoTQ {

ZelTqClock::Civil ZelTqClock::ToCivil(TimePoint time) {
  const int64_t ms = time.time_since_epoch().count();
  int64_t days = FloorDiv(ms, 86400000);
  const int64_t secondOfDay = (ms - days * 86400000) / 1000;
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March: day 0 of the year gives 0, which becomes month 3 below.
  const int64_t mp = (5 * doy + 2) / 153;
  Civil civil{};
  civil.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  civil.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  civil.year = static_cast<int>(yoe + era * 400 + (civil.month <= 2 ? 1 : 0));
  civil.hour = static_cast<int>(secondOfDay / 3600);
  civil.minute = static_cast<int>(secondOfDay / 60 % 60);
  civil.second = static_cast<int>(secondOfDay % 60);
  return civil;
}

std::optional<ZelTqClock::TimePoint> ZelTqClock::FromCivil(int year, int month, int day) {
  static const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > lengths[month - 1])
    return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The table allows 29 days in February; this refuses them in 2026 or 1900 but not in 2024 or
  // 2000.
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  return TimePoint(std::chrono::milliseconds(DaysFromCivil(year, month, day) * 86400000));
}

std::string ZelTqClock::FormatGeneral(TimePoint time) {
  const Civil c = ToCivil(time);
  char text[48];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                c.second);
  return text;
}

}  // namespace ZelkoTQ
