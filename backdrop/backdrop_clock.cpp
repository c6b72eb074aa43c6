/*
 * Scales the frame time for backdrop movement, asking for the reduced-motion choice on each call:
 * 0.02 s becomes 0.002 s.
 */
#include "backdrop/backdrop_clock.h"

#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"

namespace starbore {

bool ReduceMotion(engine::World& world) {
  return engine::ReduceMotion(world.prefs(), world.application());
}

float BackdropDeltaTime(engine::World& world) {
  const float dt = world.time().delta_time();
  return ReduceMotion(world) ? dt * kReducedMotionShare : dt;
}

}  // namespace starbore
