// The scene "Menu": the title, the play control and the loading overlay.
#pragma once

namespace engine {
class World;
}

namespace starbore {

inline constexpr const char* kMenuScene = "Menu";
void BuildMenuScene(engine::World& world);

}  // namespace starbore
