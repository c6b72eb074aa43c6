/*
 * Ties the game's installer, first scene and resource folder into one definition.
 */
#include "app/starbore_game.h"

#include "scenes/starbore_game.h"

const platform::headless::GameDefinition& StarboreGame() {
  // Built once, on the first call; later calls return the same object.
  static const platform::headless::GameDefinition game = [] {
    platform::headless::GameDefinition definition;
    definition.install = [](engine::World& world) { starbore::InstallGame(world); };
    definition.first_scene = starbore::kFirstScene;
    definition.resources_root = STARBORE_RESOURCES_DIR;
    return definition;
  }();
  return game;
}
