// Starbore as a game definition: its classes, its scenes and the scene it opens with. The desktop
// game, the simulator and the scripted test driver all launch it through this.
#pragma once

#include "platform/headless/game_definition.h"

const platform::headless::GameDefinition& StarboreGame();
