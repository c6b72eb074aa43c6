#include "scenes/track_geometry.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "scenes/placeholder_art.h"

namespace starbore::track {
namespace {

std::string Numbered(const char* prefix, int i) {
  return prefix + std::to_string(i);
}

struct Surface {
  engine::Color color{1, 1, 1, 1};
  engine::Color emission{0, 0, 0, 1};  // light of its own, added to the lit colour
  float smoothness = 0;                // 0..1, how much the light glints
  const char* shader = "lit";
};

void AddMaterial(engine::World& world, const std::string& name, const Surface& surface) {
  auto material = std::make_shared<engine::Material>(name, surface.shader);
  material->SetColor("_Color", surface.color);
  material->SetColor("_EmissionColor", surface.emission);
  material->SetFloat("smoothness", surface.smoothness);
  world.assets().Add(material);
}

void AddPlaceholderMeshes(engine::World& world) {
  engine::Assets& assets = world.assets();
  assets.Add(placeholder::TubeSegment(kTubeMesh, kTubeRadius, 3));
  for (int kind = 0; kind < kObstacleKinds; ++kind)
    assets.Add(placeholder::Obstacle(ObstacleMesh(kind).c_str(), kind, kTubeRadius));
  assets.Add(placeholder::Bar(kRotatingMesh, kTubeRadius));
  assets.Add(placeholder::WallFrame(kWallFrameMesh, kTubeRadius));
  assets.Add(placeholder::WallDoor(kDoorMesh, kTubeRadius));
  assets.Add(placeholder::Capsule(kCapsuleMesh));
  assets.Add(placeholder::Diamond(kDiamondMesh));
  assets.Add(placeholder::Gate(kGateMesh, kTubeRadius));
  assets.Add(placeholder::Burst(kBurstMesh));
  assets.Add(placeholder::Ball(kBallMesh, kBallRadius));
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
  AddPlaceholderMeshes(world);
  // Five tube styles from cold to hot as the run goes on; each has obstacles and bars in a
  // colour that stands out against its wall.
  const engine::Color tubes[kTubeStyles] = {{0.2f, 0.45f, 0.9f, 1},
                                            {0.35f, 0.25f, 0.85f, 1},
                                            {0.15f, 0.7f, 0.6f, 1},
                                            {0.85f, 0.5f, 0.2f, 1},
                                            {0.85f, 0.2f, 0.35f, 1}};
  const engine::Color obstacles[kTubeStyles] = {{1, 0.35f, 0.22f, 1},
                                                {1, 0.55f, 0.15f, 1},
                                                {1, 0.3f, 0.45f, 1},
                                                {0.55f, 0.2f, 0.9f, 1},
                                                {1, 0.85f, 0.2f, 1}};
  const engine::Color bars[kTubeStyles] = {{1, 0.78f, 0.2f, 1},
                                           {0.2f, 0.9f, 0.8f, 1},
                                           {1, 0.85f, 0.25f, 1},
                                           {0.25f, 0.8f, 1, 1},
                                           {0.4f, 1, 0.55f, 1}};
  const auto glow = [](engine::Color c, float amount) {
    return engine::Color{c.r * amount, c.g * amount, c.b * amount, 1};
  };
  for (int style = 0; style < kTubeStyles; ++style) {
    AddMaterial(world, TubeMaterial(style), {tubes[style], glow(tubes[style], 0.08f), 0.2f});
    AddMaterial(world, ObstacleStyleMaterial(style),
                {obstacles[style], glow(obstacles[style], 0.25f), 0.5f});
    AddMaterial(world, RotatingStyleMaterial(style), {bars[style], glow(bars[style], 0.3f), 0.5f});
  }
  // The shop's balls: one colour each over the banded model.
  const engine::Color balls[kBallKinds] = {
      {1, 0.6f, 0.2f, 1},  {1, 0.4f, 0.5f, 1},  {0.35f, 0.8f, 1, 1}, {0.5f, 1, 0.45f, 1},
      {1, 0.8f, 0.25f, 1}, {0.8f, 0.45f, 1, 1}, {1, 0.55f, 0.8f, 1}, {0.3f, 0.3f, 0.35f, 1}};
  for (int ball = 0; ball < kBallKinds; ++ball)
    AddMaterial(world, BallMaterial(ball), {balls[ball], glow(balls[ball], 0.12f), 0.9f});
  for (int sky = 0; sky < kSkyVariants; ++sky)
    AddMaterial(world, SkyMaterial(sky), {{1, 1, 1, 1}, {0, 0, 0, 1}, 0, "sky"});
  AddMaterial(world, kObstacleMaterial, {obstacles[0], glow(obstacles[0], 0.25f), 0.5f});
  AddMaterial(world, kRotatingMaterial, {bars[0], glow(bars[0], 0.3f), 0.5f});
  AddMaterial(world, kWallMaterial, {{0.75f, 0.8f, 0.9f, 1}, {0.05f, 0.05f, 0.08f, 1}, 0.6f});
  AddMaterial(world, kClosedDoorMaterial,
              {{1, 0.3f, 0.35f, 0.82f}, {0.3f, 0.05f, 0.08f, 1}, 0.3f, "transparent"});
  AddMaterial(world, kCapsuleMaterial, {{0.4f, 1, 0.5f, 1}, {0.15f, 0.5f, 0.2f, 1}, 0.8f});
  AddMaterial(world, kDiamondMaterial, {{0.45f, 0.95f, 1, 1}, {0.2f, 0.5f, 0.6f, 1}, 1});
  AddMaterial(world, kGateMaterial, {{1, 0.85f, 0.3f, 1}, {0.6f, 0.45f, 0.1f, 1}, 0.4f});
  AddMaterial(world, kBurstMaterial, {{1, 0.9f, 0.5f, 1}, {0, 0, 0, 1}, 0, "additive"});
}

}  // namespace starbore::track
