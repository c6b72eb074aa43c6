// Local calendar dates: seconds since 1970 and back, and the dates ParseIso accepts.
#include "engine/core/date_time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Goes both ways for each row. The row at -1 covers times before 1970, where the remainder must
// still land on 23:59:59 of the day before.
TEST(DateTime, SecondsSince1970ReadBackAsTheSameDate) {
  const struct {
    const char* iso;
    std::int64_t seconds;
  } cases[] = {{"1970-01-01T00:00:00", 0},
               {"1969-12-31T23:59:59", -1},
               {"2000-02-29T12:00:00", 951825600},
               {"2024-12-31T23:59:59", 1735689599},
               {"2100-03-01T00:00:00", 4107542400}};
  for (const auto& c : cases) {
    const auto parsed = DateTime::ParseIso(c.iso);
    ASSERT_TRUE(parsed) << c.iso;
    EXPECT_EQ(parsed->ToSeconds(), c.seconds) << c.iso;
    EXPECT_EQ(DateTime::FromSeconds(c.seconds).ToIso(), c.iso);
  }
  // Two hours past 23:00 crosses midnight, and 2024 is a leap year, so the day is 29 February and
  // not 1 March.
  EXPECT_EQ(DateTime::ParseIso("2024-02-28T23:00:00")->PlusSeconds(7200).ToIso(),
            "2024-02-29T01:00:00");
}

TEST(DateTime, ParseIsoRefusesDatesTheCalendarLacks) {
  for (const char* bad :
       {"2023-02-29T00:00:00", "2100-02-29T00:00:00", "2024-04-31T00:00:00", "2024-13-01T00:00:00",
        "2024-00-10T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:00:00Z", "yesterday"}) {
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
  }
  // 2000 divides by 400 and has a 29 February; 2100, refused above, divides by 100 but not by 400.
  EXPECT_TRUE(DateTime::ParseIso("2000-02-29T00:00:00"));
}

}  // namespace
}  // namespace engine
