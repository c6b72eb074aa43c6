/*
 * Scales its object from fromScale to toScale over real time, then deactivates it; OnEnable resets
 * the age, so one object can burst again.
 */
#include "run/burst_animation.h"

#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"

namespace starbore {

ENGINE_DEFINE_CLASS(BurstAnimation)
void BurstAnimation::Bind(engine::ClassBinder<BurstAnimation>& bind) {
  bind.Field("fromScale", &BurstAnimation::fromScale)
      .Field("toScale", &BurstAnimation::toScale)
      .Field("seconds", &BurstAnimation::seconds);
}

void BurstAnimation::OnEnable() {
  age_ = 0;
  Update();
}

void BurstAnimation::Update() {
  // A duration of zero or less counts as finished, which also avoids the division.
  const float share = seconds > 0 ? age_ / seconds : 1.0f;
  if (share >= 1) {
    object().SetActive(false);
    return;
  }
  const bool still = engine::ReduceMotion(world().prefs(), world().application());
  // Fast out, slowing: most of the flight happens in the first moments.
  const float eased = 1 - (1 - share) * (1 - share);
  // Halfway, share 0.5 eases to 0.75, so the default scales give 0.3 + 0.95 * 0.75 = 1.0125.
  const float scale = still ? toScale : fromScale + (toScale - fromScale) * eased;
  object().node().SetLocalScale({scale, scale, scale});
  age_ += world().time().unscaled_delta_time();
}

}  // namespace starbore
