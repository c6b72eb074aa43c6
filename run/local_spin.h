// Turning a node about its own z axis, the tube's axis for every piece the track lays.
#pragma once

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace starbore {

inline void TurnAboutLocalZ(engine::Node& node, float degrees) {
  node.SetLocalRotation(node.local_rotation() * engine::Quat::AxisAngle({0, 0, 1}, degrees));
}

}  // namespace starbore
