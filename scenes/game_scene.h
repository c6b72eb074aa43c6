// The scene "Game": the ball carrier with the ball and its two cameras, the run controller, the
// templates of every track piece, the backdrop variants and the run's interface (timer panel,
// gauges, steering readout, tutorial, pause, continue, comic and result windows).
#pragma once

namespace engine {
class World;
}

namespace starbore {

inline constexpr const char* kGameScene = "Game";
void BuildGameScene(engine::World& world);

}  // namespace starbore
