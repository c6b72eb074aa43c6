// Adds the engine's own component classes to the class registry, so scene data and the harness
// can name them ("Label", "Slider", "Collider"...). Idempotent.
#pragma once

namespace engine {

void RegisterEngineClasses();

}  // namespace engine
