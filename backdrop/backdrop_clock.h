// The time the backdrop moves by: the engine's scaled frame time, so the backdrop stands still
// while the game is paused, and a tenth of it while the player asks for reduced motion.
#pragma once

namespace engine {
class World;
}

namespace starbore {

// The share of its motion the backdrop keeps while the player asks for reduced motion (which
// also stops the flicker).
inline constexpr float kReducedMotionShare = 0.1f;

// The accessibility setting as the engine reads it for every layer.
bool ReduceMotion(engine::World& world);
// Seconds to move the backdrop by this frame.
float BackdropDeltaTime(engine::World& world);

}  // namespace starbore
