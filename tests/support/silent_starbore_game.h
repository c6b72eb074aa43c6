// StarboreGame, the test driver's definition of the game, with the silent music tracks of
// silent_music.h: for tests that launch the game through the harness in their own process.
#pragma once

#include "app/starbore_game.h"
#include "tests/support/silent_music.h"

namespace starbore::testing {

inline const platform::headless::GameDefinition& StarboreGameWithSilentMusic() {
  static const platform::headless::GameDefinition game = [] {
    platform::headless::GameDefinition definition = StarboreGame();
    definition.install = InstallGameWithSilentMusic;
    return definition;
  }();
  return game;
}

}  // namespace starbore::testing
