// Plain procedural models for the track's pieces, so the run is playable and readable before the
// game's own art is registered under the same names: a tube ring segment, boxes, a ball, pickups
// and gates, each in flat-shaded panels with vertex colours.
#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace starbore::placeholder {

// The tube from z = 0 to `length`, seen from inside: panels around, a rib at the near end.
std::shared_ptr<engine::Mesh> TubeSegment(const char* name, float radius, float length);
// Obstacle kinds standing on the wall below the axis, their base on the wall at -radius.
std::shared_ptr<engine::Mesh> Obstacle(const char* name, int kind, float radius);
// A bar across the whole tube, centred on the axis.
std::shared_ptr<engine::Mesh> Bar(const char* name, float radius);
// The barrier's rim and cross, and one door: the quarter disc of +x +y, drawn about the
// quarter's centre (radius / 2, radius / 2) as the scene places it.
std::shared_ptr<engine::Mesh> WallFrame(const char* name, float radius);
std::shared_ptr<engine::Mesh> WallDoor(const char* name, float radius);
std::shared_ptr<engine::Mesh> Capsule(const char* name);
std::shared_ptr<engine::Mesh> Diamond(const char* name);
// A flat ring just inside the tube wall.
std::shared_ptr<engine::Mesh> Gate(const char* name, float radius);
std::shared_ptr<engine::Mesh> Burst(const char* name);
std::shared_ptr<engine::Mesh> Ball(const char* name, float radius);

}  // namespace starbore::placeholder
