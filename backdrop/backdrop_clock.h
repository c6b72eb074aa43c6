// The time the backdrop moves by: the engine's scaled frame time, so the backdrop stands still
// while the game is paused, and a tenth of it while the player asks for reduced motion.
#pragma once

namespace engine {
class World;
}

namespace starbore {

// With the player's reduced motion (engine/prefs/accessibility.h) the backdrop calms down: a
// tenth of the motion, no flicker.
inline constexpr float kReducedMotionShare = 0.1f;

bool ReduceMotion(engine::World& world);
// Seconds to move the backdrop by this frame.
float BackdropDeltaTime(engine::World& world);

}  // namespace starbore
