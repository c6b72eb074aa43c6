// The scene "Game": the ball carrier with the ball and its two cameras, the run controller, the
// templates of every track piece, the backdrop variants and the run's interface (timer panel,
// gauges, steering readout, tutorial, pause, continue, comic and result windows).
#pragma once

#include "scenes/art/art_library.h"

namespace engine {
class World;
}

namespace starbore {

inline constexpr const char* kGameScene = "Game";
void BuildGameScene(engine::World& world);
// The shape of the run's tube, as the scene's data measures it, which its art is made to.
art::TrackShape GameTrackShape(engine::World& world);

}  // namespace starbore
