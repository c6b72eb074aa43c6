/*
 * Converts between calendar fields and a plain count of seconds by way of the std::chrono day
 * count, and between the fields and ISO text. Arithmetic goes through the seconds: PlusSeconds
 * turns the fields into a count, adds to it and splits the sum again, so carries over days, months
 * and leap years come from chrono. ParseIso checks the ranges of its fields; ToSeconds and ToIso
 * take theirs as they are.
 */
#include "engine/core/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

using Days = std::chrono::sys_days;

std::chrono::year_month_day CivilDate(const DateTime& t) {
  return std::chrono::year{t.year} / t.month / t.day;
}

}  // namespace

std::int64_t DateTime::ToSeconds() const {
  const std::int64_t days = Days(CivilDate(*this)).time_since_epoch().count();
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
  const auto time = std::chrono::sys_seconds(std::chrono::seconds(seconds));
  // Rounding down, not toward zero, keeps times before 1970 right: -1 second falls on day -1 with
  // 86399 seconds left, which is 1969-12-31T23:59:59.
  const Days day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(time - day);
  DateTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(clock.hours().count());
  t.minute = static_cast<int>(clock.minutes().count());
  t.second = static_cast<int>(clock.seconds().count());
  return t;
}

DateTime DateTime::PlusSeconds(double seconds) const {
  // A fraction is floored too: 0.9 adds nothing, and -0.5 goes back one whole second.
  return FromSeconds(ToSeconds() + static_cast<std::int64_t>(std::floor(seconds)));
}

std::string DateTime::ToIso() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  DateTime t;
  char tail = 0;
  std::string copy(text);
  // The seventh conversion succeeds only if something follows the seconds, so a trailing "Z" makes
  // the count 7 and the text is refused.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second, &tail) != 6) {
    return std::nullopt;
  }
  // ok() knows the length of each month, so 30 February fails here.
  if (!CivilDate(t).ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
      t.second < 0 || t.second > 59) {
    return std::nullopt;
  }
  return t;
}

DateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace engine
