#include "app/starbore_game.h"

#include "engine/core/world.h"

namespace {

void InstallStarbore(engine::World& world) {
  world.RegisterScene("Loading", [](engine::World&) {});
}

}  // namespace

const headless::GameDefinition& StarboreGame() {
  static const headless::GameDefinition game = [] {
    headless::GameDefinition definition;
    definition.install = &InstallStarbore;
    definition.first_scene = "Loading";
    definition.resources_root = STARBORE_RESOURCES_DIR;
    return definition;
  }();
  return game;
}
