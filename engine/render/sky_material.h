// The scene's sky: the material an exposure control turns up and down. The farthest opaque
// backdrop layer's material when the scene has layers, else the material of the first drawn
// mesh on the "sky" shader; null when there is neither.
#pragma once

#include "engine/render/material_renderer.h"

namespace engine {

class World;

MaterialRenderer* FindSkyRenderer(const World& world);

}  // namespace engine
