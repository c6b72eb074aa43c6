#include "backdrop/shield_pulse.h"

#include <cmath>

#include "backdrop/backdrop_clock.h"
#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(ShieldPulse)
void ShieldPulse::Bind(engine::ClassBinder<ShieldPulse>& bind) {
  bind.Field("minAlpha", &ShieldPulse::minAlpha)
      .Field("minPulseTime", &ShieldPulse::minPulseTime)
      .Field("maxPulseTime", &ShieldPulse::maxPulseTime)
      .Field("mainRenderer", &ShieldPulse::mainRenderer)
      .Field("cycleDuration", &ShieldPulse::cycleDuration)
      .Field("pulseTime", &ShieldPulse::pulseTime)
      .Field("pulseDirection", &ShieldPulse::pulseDirection)
      .StaticMethod("Lerp", &ShieldPulse::Lerp);
}

float ShieldPulse::Lerp(float min, float max, float percentageBetween) {
  const float sign = min > max ? -1.0f : 1.0f;
  return min + sign * std::fabs(min - max) * percentageBetween;
}

void ShieldPulse::Start() {
  // Every duration is drawn from this range and divides the pulse: without a positive one the
  // glow stands still.
  if (!(minPulseTime > 0 && maxPulseTime > 0)) {
    world().log().Write("ShieldPulse on " + object().name() +
                        ": pulse times must be above 0; the glow stays still");
    SetEnabled(false);
    return;
  }
  cycleDuration = world().random().Range(minPulseTime, maxPulseTime);
}

void ShieldPulse::Update() {
  pulseTime += BackdropDeltaTime(world()) * pulseDirection;
  const float alpha = Lerp(minAlpha, 1, pulseTime / cycleDuration);
  if (mainRenderer)
    mainRenderer->SetColor("_Color", {1, 1, 1, alpha});
  // A new duration only at the bottom, so a rise and the fall after it last equally long.
  if (pulseTime > cycleDuration) {
    pulseDirection = -pulseDirection;
  } else if (pulseTime < 0) {
    pulseDirection = -pulseDirection;
    cycleDuration = world().random().Range(minPulseTime, maxPulseTime);
  }
}

}  // namespace starbore
