/*
 * Compares the "Graphics" preference with the value whose art was last finished, and makes art in
 * slices until it is complete.
 */
#include "scenes/art_ahead.h"

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "scenes/game_scene.h"

namespace starbore {

bool ArtAhead::Made(engine::World& world) const {
  return world.prefs().GetInt("Graphics") == made_for_;
}

void ArtAhead::Make(engine::World& world, const std::function<bool()>& more) {
  const int graphics = world.prefs().GetInt("Graphics");
  // Measured on the first call and kept for later slices.
  if (!shape_)
    shape_ = GameTrackShape(world);
  if (art::MakeSharedArtAhead(graphics == 0, *shape_, more))
    made_for_ = graphics;
}

}  // namespace starbore
