// The developer's tools over whatever scene is open: the backdrop's tuning panel, the sky's
// exposure slider and a frame-rate label, on one object kept across scene switches. Players
// never see them; the desktop turns them on with --tuning, and debug builds with a key too.
#pragma once

namespace engine {
class World;
}

namespace starbore {

inline constexpr const char* kDeveloperToolsObject = "DeveloperTools";

bool DeveloperToolsShown(const engine::World& world);
// Builds or removes the tools; removing them gives the game back its own time scale.
void ShowDeveloperTools(engine::World& world, bool shown);

}  // namespace starbore
