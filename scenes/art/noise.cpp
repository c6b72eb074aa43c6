/*
 * Hashes lattice points to repeatable values and blends the corners around a sample. TileNoise
 * wraps its lattice, Noise3 does not, and Fractal3 sums Noise3 at doubling frequencies.
 */
#include "scenes/art/noise.h"

#include <cmath>

namespace starbore::art {
namespace {

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) {
  return t * t * (3.0f - 2.0f * t);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// The second remainder handles negatives: -1 with period 16 gives 15. The period must be positive.
int Wrap(int value, int period) {
  return ((value % period) + period) % period;
}

}  // namespace

// Unsigned arithmetic makes overflow wrap predictably.
float Hash(int x, int y, int z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x165667B1u;
  h ^= static_cast<std::uint32_t>(z) * 0x9E3779B1u;
  h = (h ^ (h >> 16)) * 0x85EBCA77u;
  h ^= h >> 13;
  // 24 bits fit a float exactly, so the largest result stays below 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float TileNoise(float x, float y, int period_x, int period_y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = Fade(x - fx), ty = Fade(y - fy);
  auto at = [&](int dx, int dy) {
    // At x = 15.5 with period 16 the corners are 15 and 0.
    return Hash(Wrap(x0 + dx, period_x), Wrap(y0 + dy, period_y), 0, seed);
  };
  return Lerp(Lerp(at(0, 0), at(1, 0), tx), Lerp(at(0, 1), at(1, 1), tx), ty);
}

float Noise3(engine::Vec3 p, std::uint32_t seed) {
  const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
  const float tx = Fade(p.x - fx), ty = Fade(p.y - fy), tz = Fade(p.z - fz);
  auto plane = [&](int dz) {
    return Lerp(Lerp(Hash(x, y, z + dz, seed), Hash(x + 1, y, z + dz, seed), tx),
                Lerp(Hash(x, y + 1, z + dz, seed), Hash(x + 1, y + 1, z + dz, seed), tx), ty);
  };
  return Lerp(plane(0), plane(1), tz);
}

float Fractal3(engine::Vec3 p, int octaves, std::uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // A new seed per octave keeps layers from repeating each other around the origin, where
    // scaling moves nothing.
    sum += weight * Noise3(p, seed + static_cast<std::uint32_t>(i));
    total += weight;
    p = p * 2.0f;
    weight *= 0.5f;
  }
  // Two octaves weigh 0.5 + 0.25, so this divides by 0.75; `octaves` must be at least 1.
  return sum / total;
}

}  // namespace starbore::art
