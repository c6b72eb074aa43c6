/*
 * Checks the daily bonus that the menu offers when it opens: which day of a six-day cycle is due,
 * what claiming it pays, and what the stored record looks like afterwards. Each visit sets the
 * fake clock and reopens the menu, which compares the date with the record of the last offer. The
 * record holds that date and the last day claimed, and it carries over between visits in the
 * preferences. Claiming adds the reward and moves the claimed day on, so the order of visits and
 * claims within a test matters.
 */
#include "profile/daily_bonus.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/button.h"
#include "tests/profile/menu_fixture.h"

namespace starbore::testing {
namespace {

struct BonusTest : MenuTest {
  DailyBonus& bonus() { return *game->FindComponent<DailyBonus>(); }
  bool Offered() { return Active("Canvas/DailyBonusPanel"); }
  // Goes through the panel's button, whereas bonus().Claim() calls the component even when no
  // panel is shown.
  void Claim() {
    game->FindByPath("Canvas/DailyBonusPanel/Panel/Claim")->GetComponent<engine::Button>()->Press();
  }
  std::string Tile(int day) { return "Canvas/DailyBonusPanel/Panel/Day" + std::to_string(day); }
  // Opens the menu on `date` at noon; the offer, if any, is claimed when `claim` is set.
  void Visit(engine::DateTime date, bool claim = true) {
    // The game's clock reads this member, so it must be set before the menu opens and works out
    // the offer.
    today = date;
    OpenMenu();
    if (claim && Offered())
      Claim();
  }
  // The date is that of the last offer, claimed or not, while `last` is the last day really
  // claimed, with 0 for none. Call it before Visit, which decides the offer from these values.
  void StoreRecord(int year, int month, int day, int last) {
    prefs().SetInt("YearDailyBonus", year);
    prefs().SetInt("MonthDailyBonus", month);
    prefs().SetInt("DayDailyBonus", day);
    prefs().SetInt("NomberDailyBonusLast", last);
  }
};

// Noon keeps the time well away from midnight, so the calendar date alone decides.
engine::DateTime Day(int year, int month, int day) {
  return {year, month, day, 12, 0, 0};
}

TEST_F(BonusTest, SixConsecutiveDaysGiveTheCycleThenItStartsAgain) {
  Visit(Day(2025, 3, 10), false);
  ASSERT_TRUE(Offered());
  EXPECT_TRUE(Active((Tile(1) + "/Current").c_str()));
  EXPECT_TRUE(Active((Tile(1) + "/Yes").c_str()));
  EXPECT_FALSE(Active((Tile(2) + "/Yes").c_str()));
  EXPECT_TRUE(Active((Tile(6) + "/BallReward").c_str()));
  Claim();
  EXPECT_FALSE(Offered());
  EXPECT_EQ(prefs().GetInt("Money"), 50);
  EXPECT_EQ(prefs().GetInt("NomberDailyBonusLast"), 1);
  game.Seconds(1.1);
  EXPECT_EQ(menu().diamonds->text, "50");

  // Running totals, not single rewards: 50 + 150 = 200, then 300, 500 and 1000 more give 500, 1000
  // and 2000.
  const int expected[] = {200, 500, 1000, 2000};
  for (int d = 0; d < 4; ++d) {
    Visit(Day(2025, 3, 11 + d));
    EXPECT_EQ(prefs().GetInt("Money"), expected[d]) << "day " << d + 2;
  }
  // The sixth day pays ball 4 instead of diamonds, so the balance has to stay at 2000.
  Visit(Day(2025, 3, 15), false);
  EXPECT_TRUE(Active((Tile(6) + "/CurrentBall").c_str()));
  EXPECT_TRUE(Active((Tile(5) + "/Yes").c_str()));
  Claim();
  EXPECT_EQ(prefs().GetInt("BuyBall4"), 1);
  EXPECT_EQ(prefs().GetInt("Money"), 2000) << "the ball, no diamonds";

  // The ball is owned by now, so in the second cycle day six pays diamonds and its tile already
  // shows that on day one.
  Visit(Day(2025, 3, 16), false);
  EXPECT_TRUE(Active((Tile(1) + "/Current").c_str()));
  EXPECT_TRUE(Active((Tile(6) + "/DiamondReward").c_str()));
  EXPECT_FALSE(Active((Tile(6) + "/BallReward").c_str()));
  Claim();
  // These four visits claim days two to five.
  for (int d = 17; d <= 20; ++d)
    Visit(Day(2025, 3, d));
  Visit(Day(2025, 3, 21), false);
  EXPECT_TRUE(Active((Tile(6) + "/CurrentDiamonds").c_str()));
  Claim();
  // The second cycle adds 4000 for days one to five and 5000 for day six, which makes 9000.
  EXPECT_EQ(prefs().GetInt("Money"), 2000 + 50 + 150 + 300 + 500 + 1000 + 5000);
}

struct DateCase {
  const char* name;
  engine::DateTime last_offer;
  int last_claimed;
  engine::DateTime now;
  int offered;  // 0: no panel
};
void PrintTo(const DateCase& c, std::ostream* os) {
  *os << c.name;
}

class BonusDates : public BonusTest, public ::testing::WithParamInterface<DateCase> {};

// Exactly one calendar day after the last offer leads to the next day, with 6 wrapping to 1. A
// longer gap, or a date before the last offer, starts again at day 1.
TEST_P(BonusDates, TheNextDayAdvancesTheSameDayOffersNothingAndAnyOtherDayStartsAgain) {
  const DateCase c = GetParam();
  StoreRecord(c.last_offer.year, c.last_offer.month, c.last_offer.day, c.last_claimed);
  Visit(c.now, false);
  EXPECT_EQ(Offered(), c.offered != 0);
  if (c.offered == 0)
    return;
  Claim();
  EXPECT_EQ(prefs().GetInt("NomberDailyBonusLast"), c.offered);
  EXPECT_EQ(prefs().GetInt("YearDailyBonus"), c.now.year);
  EXPECT_EQ(prefs().GetInt("MonthDailyBonus"), c.now.month);
  EXPECT_EQ(prefs().GetInt("DayDailyBonus"), c.now.day);
}

// February 28 to March 1 is two days in 2024 because of the 29th, so the cycle restarts, while
// February 28 to 29 goes from day 1 to day 2. The same date normally offers nothing, but with no
// day ever claimed it offers day 1.
INSTANTIATE_TEST_SUITE_P(
    Calendar, BonusDates,
    ::testing::Values(DateCase{"yesterday", Day(2025, 3, 9), 2, Day(2025, 3, 10), 3},
                      DateCase{"after_day_six", Day(2025, 3, 9), 6, Day(2025, 3, 10), 1},
                      DateCase{"same_day", Day(2025, 3, 10), 2, Day(2025, 3, 10), 0},
                      DateCase{"two_days_on", Day(2025, 3, 8), 2, Day(2025, 3, 10), 1},
                      DateCase{"clock_set_back", Day(2025, 3, 11), 2, Day(2025, 3, 10), 1},
                      DateCase{"new_year", Day(2024, 12, 31), 4, Day(2025, 1, 1), 5},
                      DateCase{"leap_february", Day(2024, 2, 28), 1, Day(2024, 3, 1), 1},
                      DateCase{"leap_day", Day(2024, 2, 28), 1, Day(2024, 2, 29), 2},
                      DateCase{"never_claimed", Day(2025, 3, 10), 0, Day(2025, 3, 10), 1},
                      DateCase{"before_2000", Day(1999, 3, 9), 3, Day(2025, 3, 10), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonusTest, AnOfferCreditsOnceWhateverTheTaps) {
  Visit(Day(2025, 3, 10), false);
  // Two direct calls and then the button: the first one uses up the offer, and the others must add
  // nothing to the 50.
  bonus().Claim();
  bonus().Claim();
  Claim();
  EXPECT_EQ(prefs().GetInt("Money"), 50);
  // Nothing on offer: the last claimed day is not credited again.
  Visit(Day(2025, 3, 10), false);
  ASSERT_FALSE(Offered());
  bonus().Claim();
  EXPECT_EQ(prefs().GetInt("Money"), 50);
}

TEST_F(BonusTest, AnOfferLeftUnclaimedWaitsForTheNextDay) {
  // Day 4 is due on the 10th. That visit stores the new date but leaves the claimed day at 3, so
  // reopening offers nothing, and on the 11th day 4 is due again, worth 500.
  StoreRecord(2025, 3, 9, 3);
  Visit(Day(2025, 3, 10), false);
  ASSERT_TRUE(Offered());
  Visit(Day(2025, 3, 10), false);
  EXPECT_FALSE(Offered()) << "offered today already";
  Visit(Day(2025, 3, 11), false);
  ASSERT_TRUE(Offered());
  Claim();
  EXPECT_EQ(prefs().GetInt("NomberDailyBonusLast"), 4);
  EXPECT_EQ(prefs().GetInt("Money"), 500);
}

struct DamagedCase {
  const char* name;
  int year, month, day, last;
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

class BonusDamaged : public BonusTest, public ::testing::WithParamInterface<DamagedCase> {};

// A record that fails validation is treated as if the cycle had not begun, and claiming replaces
// it with a good one.
TEST_P(BonusDamaged, ARecordTheGameNeverWritesOffersDayOneWithOneLogLine) {
  const DamagedCase c = GetParam();
  StoreRecord(c.year, c.month, c.day, c.last);
  Visit(Day(2025, 3, 10), false);
  ASSERT_TRUE(Offered());
  EXPECT_TRUE(Active((Tile(1) + "/Current").c_str()));
  // Numbers appear as stored, without padding, for example "2025-13-9 day 2".
  const std::string line = "DailyBonus: stored record " + std::to_string(c.year) + "-" +
                           std::to_string(c.month) + "-" + std::to_string(c.day) + " day " +
                           std::to_string(c.last) + " is not valid; offering day 1";
  EXPECT_EQ(std::count(game.log().begin(), game.log().end(), line), 1);
  Claim();
  EXPECT_EQ(prefs().GetInt("Money"), 50);
  EXPECT_EQ(prefs().GetInt("NomberDailyBonusLast"), 1);
}

// Each record has one bad part, so every check is tested by itself; February 30 passes a plain 1
// to 31 range and needs the month's real length.
INSTANTIATE_TEST_SUITE_P(Records, BonusDamaged,
                         ::testing::Values(DamagedCase{"month_13", 2025, 13, 9, 2},
                                           DamagedCase{"month_0", 2025, 0, 9, 2},
                                           DamagedCase{"thirty_second", 2025, 3, 32, 2},
                                           DamagedCase{"february_30", 2025, 2, 30, 2},
                                           DamagedCase{"negative_day", 2025, 3, 9, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonusTest, BonusDaysOutsideTheCycleGiveNothing) {
  // Day 1 is claimed first, so the balance compared below is 50 and a loss would show as well as a
  // gain.
  Visit(Day(2025, 3, 10));
  const int money = prefs().GetInt("Money");
  // 0 and 7 lie just outside the cycle of 1 to 6.
  bonus().GiveBonus(0);
  bonus().GiveBonus(7);
  bonus().GiveBonus(-1);
  EXPECT_EQ(prefs().GetInt("Money"), money);
}

}  // namespace
}  // namespace starbore::testing
