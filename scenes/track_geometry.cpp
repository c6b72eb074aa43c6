/*
 * Names the track's meshes and materials and registers them in a world's assets. RegisterTrackArt
 * takes the shared art library for the chosen graphics level and shape, adds its assets, then
 * derives tinted copies for each tube style and sky. The numbered name functions serve both
 * registration and lookup, so both sides agree on a key.
 */
#include "scenes/track_geometry.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/material.h"
#include "scenes/art/art_library.h"

namespace starbore::track {
namespace {

// The index is not checked: 3 with "Tube" gives "Tube3", and a number past the last style gives a
// name nothing is registered under.
std::string Numbered(const char* prefix, int i) {
  return prefix + std::to_string(i);
}

// Multiplies channel by channel, so a tint of 1 leaves a channel alone and a smaller one darkens
// it: 0.8 under a tint of 0.45 becomes 0.36.
engine::Color Tinted(engine::Color c, engine::Color tint) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// A copy of one of the art's materials under another name, tinted, on another shader.
void AddVariant(engine::World& world, const art::ArtLibrary& art, const char* base,
                const std::string& name, engine::Color tint, const char* shader = nullptr) {
  const art::MaterialDesc* found = art.FindMaterial(base);
  // Works on a copy because the library is shared and const. An unknown base yields a default
  // description, so a material is still registered under the requested name.
  art::MaterialDesc desc = found ? *found : art::MaterialDesc{};
  desc.name = name;
  desc.color = Tinted(desc.color, tint);
  if (shader)
    desc.shader = shader;
  world.assets().Add(art::MakeMaterial(desc));
}

}  // namespace

std::string ObstacleMesh(int) {
  return "Obstacle";
}
// No variant is made under this name below, so it has to match the art library's own material.
std::string TubeMaterial(int style) {
  return Numbered("Tube", style);
}
std::string ObstacleStyleMaterial(int style) {
  return Numbered("ObstacleStyle", style);
}
std::string RotatingStyleMaterial(int style) {
  return Numbered("RotatingStyle", style);
}
std::string BallMaterial(int ball) {
  return Numbered("Ball", ball);
}
std::string SkyMaterial(int variant) {
  return Numbered("Sky", variant);
}

void RegisterTrackArt(engine::World& world, const art::TrackShape& shape) {
  // This name is made only after the library's assets are added, so finding it means they are
  // present. A later call in the same world returns here, even with another shape or graphics
  // setting.
  if (world.assets().Find<engine::Material>(ObstacleStyleMaterial(0)))
    return;
  const art::ArtLibrary& art = art::SharedArt(world.prefs().GetInt("Graphics") == 0, shape);
  art::AddArtAssets(world.assets(), art);
  // The controller recolours the pieces with each tube style: tints that stand out against
  // that style's wall.
  const engine::Color obstacles[kTubeStyles] = {{1, 0.45f, 0.35f, 1},
                                                {1, 0.7f, 0.3f, 1},
                                                {1, 0.45f, 0.6f, 1},
                                                {0.7f, 0.5f, 1, 1},
                                                {1, 0.95f, 0.45f, 1}};
  const engine::Color bars[kTubeStyles] = {{1, 0.85f, 0.4f, 1},
                                           {0.45f, 1, 0.9f, 1},
                                           {1, 0.9f, 0.45f, 1},
                                           {0.5f, 0.9f, 1, 1},
                                           {0.6f, 1, 0.7f, 1}};
  // Both tint tables are indexed by tube style; raising kTubeStyles without adding rows would
  // leave default colours at the end.
  for (int style = 0; style < kTubeStyles; ++style) {
    AddVariant(world, art, kObstacleMaterial, ObstacleStyleMaterial(style), obstacles[style]);
    AddVariant(world, art, kRotatingMaterial, RotatingStyleMaterial(style), bars[style]);
  }
  // The backdrop follows the camera wherever the run has got to: the sky shaders.
  const engine::Color skies[kSkyVariants] = {
      {1, 1, 1, 1}, {1, 0.85f, 0.95f, 1}, {0.85f, 0.95f, 1, 1}};
  for (int sky = 0; sky < kSkyVariants; ++sky)
    AddVariant(world, art, "Sky", SkyMaterial(sky), skies[sky], "sky");
  // Keeps its name and, under a white tint, its colour; only the shader changes.
  AddVariant(world, art, kStarFieldMaterial, kStarFieldMaterial, {1, 1, 1, 1}, "sky-additive");
}

}  // namespace starbore::track
