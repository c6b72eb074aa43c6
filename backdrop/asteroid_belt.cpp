/*
 * Fills the belt once, in Start: each rock is a copy of the template, given its picture, speed and
 * starting angle here and then moved by its own AsteroidBeltOrbit. The belt's object serves as
 * both pivot and direction for every rock.
 */
#include "backdrop/asteroid_belt.h"

#include <string>

#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(AsteroidBelt)
void AsteroidBelt::Bind(engine::ClassBinder<AsteroidBelt>& bind) {
  bind.Field("asteroidCount", &AsteroidBelt::asteroidCount)
      .Field("asteroids", &AsteroidBelt::asteroids)
      .Field("asteroidTemplate", &AsteroidBelt::asteroidTemplate)
      .Field("startPoint", &AsteroidBelt::startPoint)
      .Field("minSpeed", &AsteroidBelt::minSpeed)
      .Field("maxSpeed", &AsteroidBelt::maxSpeed)
      .Field("minSpread", &AsteroidBelt::minSpread)
      .Field("maxSpread", &AsteroidBelt::maxSpread)
      .Field("minDensity", &AsteroidBelt::minDensity)
      .Field("maxDensity", &AsteroidBelt::maxDensity);
}

void AsteroidBelt::Start() {
  // Zero is a valid way to ask for no belt, so it is not logged, unlike the broken setups below.
  if (asteroidCount == 0)
    return;
  const auto stays_empty = [this](const std::string& why) {
    world().log().Write("AsteroidBelt on " + object().name() + ": " + why +
                        "; the belt stays empty");
  };
  if (asteroidCount < 0)
    return stays_empty("asteroidCount is " + std::to_string(asteroidCount));
  if (asteroids.empty())
    return stays_empty("no rock pictures");
  if (!asteroidTemplate || !startPoint)
    return stays_empty("no rock template or start point");

  engine::Random& random = world().random();
  const engine::Node& start = startPoint->node();
  const std::size_t pictures = asteroids.size();
  std::size_t k = 0;
  for (int i = 0; i < asteroidCount; ++i) {
    // Made straight under the belt's parent (not the belt), where its pose is set in the world.
    engine::Object& rock = world().Copy(asteroidTemplate->object(), object().parent());
    rock.node().SetPosition(start.position());
    rock.node().SetRotation(start.rotation());
    auto* orbit = rock.GetComponent<AsteroidBeltOrbit>();
    // The draws of one rock come in this order: density, speed, spread x, spread y.
    const float density = random.Range(minDensity, maxDensity);
    // Density is drawn anew for each rock, so the gaps are uneven. With 10 rocks the even spacing
    // is 36 degrees; at density 2, rock 5 starts at 360 degrees, one full turn on.
    orbit->offset = 360.0f / static_cast<float>(asteroidCount) * density * static_cast<float>(i);
    if (orbit->spriteRenderer)
      orbit->spriteRenderer->sprite = asteroids[k];
    k = (k + 1) % pictures;
    orbit->pivotObject = &object();
    orbit->direction1 = &object();
    orbit->speed = random.Range(minSpeed, maxSpeed);
    const float x = random.Range(minSpread.x, maxSpread.x);
    const float y = random.Range(minSpread.y, maxSpread.y);
    // The spread ends up as a difference in radius: the orbit's Start measures the distance to the
    // pivot from this position, and its Update then places the rock by angle alone.
    rock.node().SetPosition(start.position() + engine::Vec3{x, y, 0});
  }
}

}  // namespace starbore
