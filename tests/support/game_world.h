// A world with the game installed, for behaviour tests of the game's classes without the
// harness: in-memory preferences, recording journal, 1/60 s frames.
#pragma once

#include <string>
#include <vector>

#include "scenes/starbore_game.h"
#include "tests/engine/test_world.h"

namespace starbore::testing {

class GameWorld : public engine::testing::TestWorld {
 public:
  GameWorld() { InstallGame(world()); }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace starbore::testing
