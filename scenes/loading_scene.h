// The first scene: the bootstrap, the sound manager (asleep until the loader wakes it), the title
// card and the loader that opens the menu.
#pragma once

namespace engine {
class World;
}

namespace starbore {

inline constexpr const char* kLoadingScene = "Loading";
void BuildLoadingScene(engine::World& world);

}  // namespace starbore
