// The measures of the run scene that are tuning rather than code: the physics step, the tube and
// ball, the trigger volumes of the pieces and the camera on the carrier. They are read from the
// "Track" section of resources/scenes/game.json, where each value carries its reason.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {
class Log;
}

namespace starbore::track {

struct TrackMeasures {
  // The values the game was tuned with; a section that is missing or damaged keeps them.
  float physicsStep = 1.0f / 60.0f;  // seconds
  float tubeRadius = 2.2f;           // world units, the inside of the wall
  float segmentLength = 3.0f;        // one tube segment along z
  float ballRadius = 0.45f;
  engine::Vec3 obstacleBox{1.3f, 1.1f, 0.6f};
  float obstacleLift = 0.55f;  // the obstacle box's centre above the wall
  float barThickness = 0.55f;  // a rotating bar spans the tube's diameter
  float barDepth = 0.45f;
  float doorDepth = 0.3f;
  float gateDepth = 0.4f;
  engine::Vec3 pickupBox{0.9f, 0.9f, 0.7f};
  float pickupLift = 0.6f;
  engine::Vec3 cameraPosition{0, -0.55f, -3.4f};  // on the carrier, behind and above the ball
  float cameraPitch = 8;                          // degrees, looking down the tube
  float cameraFieldOfView = 70;                   // degrees, vertical
  // How far what crosses the tube (bars, walls) keeps clear of the camera's path.
  float cameraClearance = 0.3f;
};

// The measures from the section `data`; each value that is missing or of the wrong shape writes
// one line to `log` and keeps the one it had.
TrackMeasures ReadTrackMeasures(const nlohmann::json& data, const engine::Log& log);

}  // namespace starbore::track
