/*
 * Offers a daily reward when the behaviour starts and pays it on Claim. Start checks the stored
 * record, compares its date with today and calls ResetDay if a day is due; that shows the panel,
 * saves today's date and sets offered_. Claim clears offered_, stores the day reached and pays
 * through GiveBonus, which grants ball 4 or adds diamonds to the balance.
 */
#include "profile/daily_bonus.h"

#include <cstdint>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "profile/menu.h"

namespace starbore {
namespace {

void SetEntry(const std::vector<engine::Ref<engine::Object>>& list, int index, bool active) {
  if (index < 0 || index >= static_cast<int>(list.size()))
    return;
  if (engine::Object* o = list[static_cast<std::size_t>(index)].get())
    o->SetActive(active);
}

// Checks the upper bound alone, so the index must not be negative; callers pass 0 or 1.
engine::Ref<engine::Object> Entry(const std::vector<engine::Ref<engine::Object>>& list, int index) {
  return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

// Counting in days makes month and year ends plain: 31 December and the following 1 January differ
// by 1.
std::int64_t DayNumber(int year, int month, int day) {
  return engine::DateTime{year, month, day}.ToSeconds() / 86400;
}

// A date goes through the calendar and back unchanged only when it is a real one.
bool IsCalendarDate(int year, int month, int day) {
  // Rules out impossible months and days first, leaving cases such as 30 February to the round
  // trip.
  if (month < 1 || month > 12 || day < 1 || day > 31)
    return false;
  const engine::DateTime date{year, month, day};
  return engine::DateTime::FromSeconds(date.ToSeconds()) == date;
}

}  // namespace

ENGINE_DEFINE_CLASS(DailyBonus)
void DailyBonus::Bind(engine::ClassBinder<DailyBonus>& bind) {
  bind.Field("Menu", &DailyBonus::Menu)
      .Field("dailyBonus", &DailyBonus::dailyBonus)
      .Field("yesBonus", &DailyBonus::yesBonus)
      .Field("currentBonus", &DailyBonus::currentBonus)
      .Field("day6", &DailyBonus::day6)
      .Field("day6yes", &DailyBonus::day6yes)
      .Field("day6current", &DailyBonus::day6current)
      .Field("diamondsQuantity", &DailyBonus::diamondsQuantity)
      .Field("year", &DailyBonus::year)
      .Field("month", &DailyBonus::month)
      .Field("day", &DailyBonus::day)
      .Field("nomberBonusLast", &DailyBonus::nomberBonusLast)
      .Method("Claim", &DailyBonus::Claim)
      .Method("ResetDay", &DailyBonus::ResetDay)
      .Method("GiveBonus", &DailyBonus::GiveBonus);
}

void DailyBonus::Start() {
  engine::PreferenceStore& prefs = world().prefs();
  const int ball4 = prefs.GetInt("BuyBall4");
  SetEntry(day6, 0, ball4 == 0);
  SetEntry(day6, 1, ball4 == 1);
  const int variant = ball4 != 0 ? 1 : 0;
  // The chosen variant takes the last slot of the list, so the loop at the end of Start can treat
  // day 6 like the others.
  if (yesBonus.size() >= kDays)
    yesBonus[kDays - 1] = Entry(day6yes, variant);
  if (currentBonus.size() >= kDays)
    currentBonus[kDays - 1] = Entry(day6current, variant);

  const engine::DateTime today = world().Now();
  year = prefs.GetInt("YearDailyBonus");
  month = prefs.GetInt("MonthDailyBonus");
  day = prefs.GetInt("DayDailyBonus");
  nomberBonusLast = prefs.GetInt("NomberDailyBonusLast");
  bool valid = nomberBonusLast != 0 && year >= 2000;
  // Only an outside change of the store writes these: the record is dropped, and the cycle
  // starts again at day 1.
  if (valid && (nomberBonusLast < 0 || !IsCalendarDate(year, month, day))) {
    world().log().Write("DailyBonus: stored record " + std::to_string(year) + "-" +
                        std::to_string(month) + "-" + std::to_string(day) + " day " +
                        std::to_string(nomberBonusLast) + " is not valid; offering day 1");
    valid = false;
  }
  if (!valid) {
    ResetDay(1);
    // Today's date makes the difference below 0, so the offer just made is not followed by a
    // second one.
    year = today.year;
    month = today.month;
    day = today.day;
  }
  const std::int64_t difference =
      DayNumber(today.year, today.month, today.day) - DayNumber(year, month, day);
  if (difference == 1) {
    // After day 2 comes day 3, and after day 6 comes day 1.
    nomberBonusLast = nomberBonusLast >= kDays ? 1 : nomberBonusLast + 1;
    ResetDay(nomberBonusLast);
  } else if (difference != 0) {
    // A gap of two days or more, or a stored date later than today, lands here.
    ResetDay(1);
  }
  for (int i = 0; i < kDays; ++i) {
    // With day 3 on offer, entries 0 to 2 are marked and entry 2 is highlighted.
    SetEntry(yesBonus, i, i < nomberBonusLast);
    if (i == nomberBonusLast - 1)
      SetEntry(currentBonus, i, true);
  }
}

// Saves the date but not the day number, which Claim stores. If day 3 is offered and left
// unclaimed, the store still says 2, and the next day offers 3 again.
void DailyBonus::ResetDay(int i) {
  if (dailyBonus)
    dailyBonus->SetActive(true);
  const engine::DateTime today = world().Now();
  engine::PreferenceStore& prefs = world().prefs();
  prefs.SetInt("YearDailyBonus", today.year);
  prefs.SetInt("MonthDailyBonus", today.month);
  prefs.SetInt("DayDailyBonus", today.day);
  nomberBonusLast = i;
  offered_ = true;
}

void DailyBonus::Claim() {
  // Taps that arrive before the panel closes, or a claim with nothing on offer, credit nothing.
  if (!offered_)
    return;
  // Cleared before anything is credited, so a repeated call stops at the check above.
  offered_ = false;
  world().prefs().SetInt("NomberDailyBonusLast", nomberBonusLast);
  GiveBonus(nomberBonusLast);
}

void DailyBonus::GiveBonus(int day_number) {
  if (day_number < 1 || day_number > kDays)
    return;
  engine::PreferenceStore& prefs = world().prefs();
  // The ball is given once; with it owned, day 6 goes on to the diamonds below. This path leaves
  // the balance alone, so the menu's counter needs no refresh.
  if (day_number == kDays && prefs.GetInt("BuyBall4") == 0) {
    prefs.SetInt("BuyBall4", 1);
    return;
  }
  // Days count from 1 and the array from 0: day 3 adds entry 2, which is 300 by default.
  prefs.SetInt("Money",
               prefs.GetInt("Money") + diamondsQuantity[static_cast<std::size_t>(day_number - 1)]);
  if (starbore::Menu* menu = Menu ? Menu->GetComponent<starbore::Menu>() : nullptr)
    menu->SetMoney();
}

}  // namespace starbore
