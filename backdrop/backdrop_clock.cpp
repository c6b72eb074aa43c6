#include "backdrop/backdrop_clock.h"

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {

bool ReduceMotion(engine::World& world) {
  return world.prefs().GetInt(kReduceMotionKey) != 0;
}

float BackdropDeltaTime(engine::World& world) {
  const float dt = world.time().delta_time();
  return ReduceMotion(world) ? dt * kReducedMotionShare : dt;
}

}  // namespace starbore
