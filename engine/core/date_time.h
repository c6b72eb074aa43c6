// A local calendar date and time of day, with the day arithmetic the game needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1970, month = 1, day = 1;  // month 1 to 12, day 1 to 31
  int hour = 0, minute = 0, second = 0;

  // Seconds since 1970-01-01T00:00:00 of the same calendar (no time zone is involved).
  std::int64_t ToSeconds() const;
  static DateTime FromSeconds(std::int64_t seconds);
  DateTime PlusSeconds(double seconds) const;
  // "YYYY-MM-DDTHH:MM:SS"
  std::string ToIso() const;
  static std::optional<DateTime> ParseIso(std::string_view text);
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The system's local date and time now: the clock of the desktop and the browser.
DateTime LocalNow();

}  // namespace engine
