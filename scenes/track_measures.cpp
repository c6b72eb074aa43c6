/*
 * Fills a TrackMeasures from a JSON section, key by key, on top of the defaults the struct starts
 * with. Two overloads of Read, picked by the type of the target, each check one value and either
 * store it or log a line and leave the target alone. A bad entry therefore costs only its own
 * measure, and the caller gets a complete set back.
 */
#include "scenes/track_measures.h"

#include <string>

#include "engine/core/log.h"

namespace starbore::track {
namespace {

// Zero and negative numbers are refused like a missing key: 0 or -2 is logged and the default
// stays.
void Read(const nlohmann::json& data, const char* key, float& value, const engine::Log& log) {
  const auto found = data.find(key);
  if (found != data.end() && found->is_number() && found->get<float>() > 0) {
    value = found->get<float>();
    return;
  }
  log.Write(std::string("Scene data: Track.") + key + " is missing or not a positive number");
}

void Read(const nlohmann::json& data, const char* key, engine::Vec3& value,
          const engine::Log& log) {
  const auto found = data.find(key);
  // The elements are indexed only after the value has proved to be an array of exactly three.
  // Components may be zero or negative here, as in the default camera position 0, -0.55, -3.4.
  if (found != data.end() && found->is_array() && found->size() == 3 && (*found)[0].is_number() &&
      (*found)[1].is_number() && (*found)[2].is_number()) {
    value = {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
    return;
  }
  log.Write(std::string("Scene data: Track.") + key + " is missing or not three numbers");
}

}  // namespace

TrackMeasures ReadTrackMeasures(const nlohmann::json& data, const engine::Log& log) {
  TrackMeasures m;
  // Leaving here gives one log line for an absent section instead of one for each key.
  if (!data.is_object()) {
    log.Write("Scene data: no Track section; the run uses its built-in measures");
    return m;
  }
  Read(data, "physicsStep", m.physicsStep, log);
  Read(data, "tubeRadius", m.tubeRadius, log);
  Read(data, "segmentLength", m.segmentLength, log);
  Read(data, "ballRadius", m.ballRadius, log);
  Read(data, "obstacleBox", m.obstacleBox, log);
  Read(data, "obstacleLift", m.obstacleLift, log);
  Read(data, "barThickness", m.barThickness, log);
  Read(data, "barDepth", m.barDepth, log);
  Read(data, "doorDepth", m.doorDepth, log);
  Read(data, "gateDepth", m.gateDepth, log);
  Read(data, "pickupBox", m.pickupBox, log);
  Read(data, "pickupLift", m.pickupLift, log);
  Read(data, "cameraPosition", m.cameraPosition, log);
  // The camera's pitch may be zero or negative: it is read as any number.
  if (const auto pitch = data.find("cameraPitch"); pitch != data.end() && pitch->is_number())
    m.cameraPitch = pitch->get<float>();
  else
    log.Write("Scene data: Track.cameraPitch is missing or not a number");
  Read(data, "cameraFieldOfView", m.cameraFieldOfView, log);
  Read(data, "cameraClearance", m.cameraClearance, log);
  return m;
}

}  // namespace starbore::track
