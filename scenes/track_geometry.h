// The measures of the tube and its pieces, and the names under which their meshes and materials
// are registered, shared by the scene that places them and the art that draws them.
#pragma once

#include <string>

#include "scenes/art/art_library.h"

namespace engine {
class World;
}

namespace starbore::track {

inline constexpr int kTubeStyles = 5;
inline constexpr int kObstacleKinds = 3;
inline constexpr int kBallKinds = 8;
inline constexpr int kSkyVariants = 3;
inline constexpr int kBarrierDoors = art::kBarrierDoors;

// The names are the art library's own (scenes/art/art_library.h).
inline constexpr const char* kTubeMesh = "TubeSegment";
inline constexpr const char* kRotatingMesh = "RotatingBar";
inline constexpr const char* kWallFrameMesh = "BarrierFrame";
// One door, modelled filling the barrier's slot at the bottom of the tube (centred at -90
// degrees about the axis); the scene turns a copy into each slot.
inline constexpr const char* kDoorMesh = "BarrierDoor";
inline constexpr const char* kCapsuleMesh = "TimeCapsule";
inline constexpr const char* kDiamondMesh = "Diamond";
inline constexpr const char* kGateMesh = "CheckpointGate";
inline constexpr const char* kBurstMesh = "CheckpointBurst";
inline constexpr const char* kBallMesh = "Ball";
inline constexpr const char* kBallRingMesh = "BallRing";
inline constexpr const char* kSpeedTrailMesh = "SpeedTrail";
inline constexpr const char* kSkyMesh = "Sky";
inline constexpr const char* kStarFieldMesh = "StarField";
inline constexpr int kRingedBall = 3;  // the planet wears the ring

inline constexpr const char* kObstacleMaterial = "Obstacle";
inline constexpr const char* kRotatingMaterial = "RotatingBar";
inline constexpr const char* kWallMaterial = "BarrierFrame";
inline constexpr const char* kClosedDoorMaterial = "BarrierDoor";
inline constexpr const char* kCapsuleMaterial = "TimeCapsule";
inline constexpr const char* kDiamondMaterial = "Diamond";
inline constexpr const char* kGateMaterial = "CheckpointGate";
inline constexpr const char* kBurstMaterial = "CheckpointBurst";
inline constexpr const char* kBallRingMaterial = "BallRing";
inline constexpr const char* kSpeedTrailMaterial = "SpeedTrail";
inline constexpr const char* kStarFieldMaterial = "StarField";

// Every kind wears the art's one block for now.
std::string ObstacleMesh(int kind);
std::string TubeMaterial(int style);
std::string ObstacleStyleMaterial(int style);
std::string RotatingStyleMaterial(int style);
std::string BallMaterial(int ball);
std::string SkyMaterial(int variant);

// Registers every mesh and material above (once per world), made for the scene's measures, at
// low detail when the player chose low graphics.
void RegisterTrackArt(engine::World& world, const art::TrackShape& shape);

}  // namespace starbore::track
