// The measures of the tube and its pieces, and the names under which their meshes and materials
// are registered, shared by the scene that places them and the art that draws them.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace starbore::track {

inline constexpr float kTubeRadius = 2.2f;  // world units, inside wall
inline constexpr float kBallRadius = 0.45f;
inline constexpr int kTubeStyles = 5;
inline constexpr int kObstacleKinds = 3;
inline constexpr int kBallKinds = 8;
inline constexpr int kSkyVariants = 3;

inline constexpr const char* kTubeMesh = "TubeSegment";
inline constexpr const char* kRotatingMesh = "RotatingBar";
inline constexpr const char* kWallFrameMesh = "WallFrame";
inline constexpr const char* kDoorMesh = "WallDoor";
inline constexpr const char* kCapsuleMesh = "Capsule";
inline constexpr const char* kDiamondMesh = "Diamond";
inline constexpr const char* kGateMesh = "Gate";
inline constexpr const char* kBurstMesh = "Burst";
inline constexpr const char* kBallMesh = "Ball";
inline constexpr const char* kSkyMesh = "Sky";

inline constexpr const char* kObstacleMaterial = "Obstacle";
inline constexpr const char* kRotatingMaterial = "Rotating";
inline constexpr const char* kWallMaterial = "WallFrame";
inline constexpr const char* kClosedDoorMaterial = "ClosedDoor";
inline constexpr const char* kCapsuleMaterial = "Capsule";
inline constexpr const char* kDiamondMaterial = "Diamond";
inline constexpr const char* kGateMaterial = "Gate";
inline constexpr const char* kBurstMaterial = "Burst";

std::string ObstacleMesh(int kind);
std::string TubeMaterial(int style);
std::string ObstacleStyleMaterial(int style);
std::string RotatingStyleMaterial(int style);
std::string BallMaterial(int ball);
std::string SkyMaterial(int variant);

// Registers every mesh and material above (once per world).
void RegisterTrackArt(engine::World& world);

}  // namespace starbore::track
