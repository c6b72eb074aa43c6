/*
 * Builds the game definition on the first call and keeps it in a function-local static, so callers
 * share one object.
 */
#include "app/starbore_game.h"

#include "scenes/starbore_game.h"

const headless::GameDefinition& StarboreGame() {
  static const headless::GameDefinition game = [] {
    headless::GameDefinition definition;
    definition.install = [](engine::World& world) { starbore::InstallGame(world); };
    definition.first_scene = starbore::kFirstScene;
    definition.resources_root = STARBORE_RESOURCES_DIR;
    return definition;
  }();
  return game;
}
