// The centre of an asteroid belt: at start, copies its rock template into the scene once per
// rock, spread about a start point and wound two or more times around the belt's centre, each
// with the next picture of the list and a speed of its own.
#pragma once

#include <memory>
#include <vector>

#include "backdrop/asteroid_belt_orbit.h"
#include "engine/core/class_binder.h"
#include "engine/ui/sprite.h"

namespace starbore {

class AsteroidBelt final : public engine::Behaviour {
  ENGINE_CLASS(AsteroidBelt, engine::Behaviour)
 public:
  int asteroidCount = 0;
  std::vector<std::shared_ptr<const engine::Sprite>> asteroids;  // used in turn
  engine::Ref<AsteroidBeltOrbit> asteroidTemplate;
  engine::Ref<engine::Object> startPoint;
  float minSpeed = 0, maxSpeed = 0;  // degrees per second
  engine::Vec2 minSpread, maxSpread;
  // Spacing of the starting angles, in multiples of the even spacing.
  float minDensity = 2, maxDensity = 2.5f;

  void Start() override;
};

}  // namespace starbore
