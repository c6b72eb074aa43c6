/*
 * Advances a texture offset by speed times the backdrop's time step and passes it to the renderer.
 */
#include "backdrop/looping_sprite.h"

#include "backdrop/backdrop_clock.h"
#include "backdrop/star_flickering.h"
#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(LoopingSprite)
void LoopingSprite::Bind(engine::ClassBinder<LoopingSprite>& bind) {
  bind.Field("renderer", &LoopingSprite::renderer)
      .Field("scrollSpeed", &LoopingSprite::scrollSpeed)
      .Field("offset", &LoopingSprite::offset);
}

void LoopingSprite::Update() {
  const float dt = BackdropDeltaTime(world());
  // Wrapping keeps the offset small, so tiny steps are not lost to float rounding: 0.95 + 0.1
  // becomes about 0.05.
  offset = {StarFlickering::LoopAndClampValue(offset.x + scrollSpeed.x * dt),
            StarFlickering::LoopAndClampValue(offset.y + scrollSpeed.y * dt)};
  if (renderer)
    renderer->SetTextureOffset("_MainTex", offset);
}

}  // namespace starbore
