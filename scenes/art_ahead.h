// Makes the game's shared art ahead of need, a share each frame, so no scene waits for its art
// when it opens: the menu's balls and backdrop while "Loading" shows, the run's while the menu
// does. Made for the detail the player has chosen and the tube the run scene's data measures.
#pragma once

#include <functional>
#include <optional>

#include "scenes/art/art_library.h"

namespace engine {
class World;
}

namespace starbore {

class ArtAhead {
 public:
  // Whether the art of the detail chosen now is all made.
  bool Made(engine::World& world) const;
  // Takes steps of what is not made while more() says so, at least one.
  void Make(engine::World& world, const std::function<bool()>& more);

 private:
  std::optional<art::TrackShape> shape_;
  // The "Graphics" value whose art is all made; -1 for none.
  int made_for_ = -1;
};

}  // namespace starbore
