/*
 * Advances two independent texture offsets by the backdrop's time step, wraps both and passes them
 * to the material with the flicker switch. The wrapping helper is static because the large-star
 * layer uses it as well.
 */
#include "backdrop/star_flickering.h"

#include <cmath>

#include "backdrop/backdrop_clock.h"
#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(StarFlickering)
void StarFlickering::Bind(engine::ClassBinder<StarFlickering>& bind) {
  bind.Field("renderer", &StarFlickering::renderer)
      .Field("scrollSpeed", &StarFlickering::scrollSpeed)
      .Field("flickerSpeed", &StarFlickering::flickerSpeed)
      .Field("enableFlickering", &StarFlickering::enableFlickering)
      .Field("offset", &StarFlickering::offset)
      .Field("flickerOffset", &StarFlickering::flickerOffset)
      .StaticMethod("LoopAndClampValue", &StarFlickering::LoopAndClampValue);
}

float StarFlickering::LoopAndClampValue(float input) {
  float wrapped = std::fmod(input, 1.0f);
  if (wrapped < 0)
    wrapped += 1.0f;
  // A remainder a hair below 0 rounds up to exactly 1 when 1 is added.
  return wrapped >= 1.0f ? 0.0f : wrapped;
}

void StarFlickering::Update() {
  const float dt = BackdropDeltaTime(world());
  offset = {LoopAndClampValue(offset.x + scrollSpeed.x * dt),
            LoopAndClampValue(offset.y + scrollSpeed.y * dt)};
  // Advances even while the flicker is off, so switching it on picks up at the current offset, not
  // where it was switched off.
  flickerOffset = {LoopAndClampValue(flickerOffset.x + flickerSpeed.x * dt),
                   LoopAndClampValue(flickerOffset.y + flickerSpeed.y * dt)};
  if (!renderer)
    return;
  renderer->SetTextureOffset("_MainTex", offset);
  renderer->SetTextureOffset("_FlickerTex", flickerOffset);
  // Reduced motion keeps the stars steady.
  renderer->SetFloat("_isFlickering", enableFlickering && !ReduceMotion(world()) ? 1.0f : 0.0f);
}

}  // namespace starbore
