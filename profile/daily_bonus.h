// The daily bonus: when the menu opens on a new day, the panel offers the next day of a six-day
// cycle (50, 150, 300, 500 and 1000 diamonds, then ball 4, or 5000 diamonds once ball 4 is
// owned). Consecutive days advance the cycle; a missed day or a clock set back starts it again.
// The date of the last offer and the last claimed day live in the preference store.
#pragma once

#include <array>
#include <vector>

#include "engine/core/class_binder.h"

namespace starbore {

class DailyBonus final : public engine::Behaviour {
  ENGINE_CLASS(DailyBonus, engine::Behaviour)
 public:
  static constexpr int kDays = 6;

  engine::Ref<engine::Object> Menu;
  engine::Ref<engine::Object> dailyBonus;                 // the panel
  std::vector<engine::Ref<engine::Object>> yesBonus;      // per day, the mark of a reached day
  std::vector<engine::Ref<engine::Object>> currentBonus;  // per day, the highlight of the offer
  // The day-6 reward, its mark and its highlight: entry 0 while ball 4 is not owned, 1 once it is.
  std::vector<engine::Ref<engine::Object>> day6;
  std::vector<engine::Ref<engine::Object>> day6yes;
  std::vector<engine::Ref<engine::Object>> day6current;
  std::array<int, kDays> diamondsQuantity{50, 150, 300, 500, 1000, 5000};

  // Credits the day on offer, once per offer.
  void Claim();
  void ResetDay(int i);
  void GiveBonus(int day);

  void Start() override;

 private:
  int year = 0, month = 0, day = 0;
  int nomberBonusLast = 0;
  bool offered_ = false;  // a day is on offer and not claimed yet
};

}  // namespace starbore
