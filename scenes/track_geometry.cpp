#include "scenes/track_geometry.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/material.h"

namespace starbore::track {
namespace {

std::string Numbered(const char* prefix, int i) {
  return prefix + std::to_string(i);
}

void AddMaterial(engine::World& world, const std::string& name, engine::Color color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor("_Color", color);
  world.assets().Add(material);
}

}  // namespace

std::string ObstacleMesh(int kind) {
  return Numbered("Obstacle", kind);
}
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

void RegisterTrackArt(engine::World& world) {
  if (world.assets().Find<engine::Material>(kGateMaterial))
    return;
  // Five tube styles from cold to hot as the run goes on.
  const engine::Color tubes[kTubeStyles] = {{0.2f, 0.45f, 0.9f, 1},
                                            {0.35f, 0.25f, 0.85f, 1},
                                            {0.15f, 0.7f, 0.6f, 1},
                                            {0.85f, 0.5f, 0.2f, 1},
                                            {0.85f, 0.2f, 0.35f, 1}};
  for (int style = 0; style < kTubeStyles; ++style) {
    AddMaterial(world, TubeMaterial(style), tubes[style]);
    AddMaterial(world, ObstacleStyleMaterial(style), {0.95f, 0.3f, 0.25f, 1});
    AddMaterial(world, RotatingStyleMaterial(style), {1, 0.75f, 0.2f, 1});
  }
  for (int ball = 0; ball < kBallKinds; ++ball) {
    AddMaterial(world, BallMaterial(ball), {1, 1, 1, 1});
  }
  for (int sky = 0; sky < kSkyVariants; ++sky)
    AddMaterial(world, SkyMaterial(sky), {1, 1, 1, 1});
  for (const char* name : {kObstacleMaterial, kRotatingMaterial, kWallMaterial, kClosedDoorMaterial,
                           kCapsuleMaterial, kDiamondMaterial, kGateMaterial, kBurstMaterial}) {
    AddMaterial(world, name, {1, 1, 1, 1});
  }
}

}  // namespace starbore::track
