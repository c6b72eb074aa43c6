// Deterministic hash-based value noise for procedural textures: the same numbers on every
// platform, no tables, no global state.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace starbore::art {

// A well-mixed value in [0, 1) for integer lattice coordinates.
float Hash(int x, int y, int z, std::uint32_t seed);

// Smoothly interpolated lattice noise in [0, 1). The 2D form repeats every `period_x` by
// `period_y` lattice cells, so textures made from it tile.
float TileNoise(float x, float y, int period_x, int period_y, std::uint32_t seed);
float Noise3(engine::Vec3 p, std::uint32_t seed);

// Octaves of Noise3, each twice the frequency and half the weight of the last; in [0, 1).
float Fractal3(engine::Vec3 p, int octaves, std::uint32_t seed);

}  // namespace starbore::art
