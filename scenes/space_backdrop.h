// The living space behind the menu: a camera over a sky of nebulae and two star layers (the
// small one flickering), a banded planet with a pulsing glow, a moon and an asteroid belt going
// round it, and far planets and rocks drifting past. Its tuning values are in
// resources/scenes/backdrop.json.
#pragma once

namespace engine {
class Object;
class World;
}  // namespace engine

namespace starbore {

// Builds the backdrop into the scene being assembled; its camera keeps the design's width in
// view over every screen shape, and on screens narrower than the design `canvas` matches their
// width. Returns the camera's object.
engine::Object& BuildSpaceBackdrop(engine::World& world, engine::Object& canvas);

}  // namespace starbore
