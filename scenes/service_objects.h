// The outside services that keep one object for the whole app besides the adverts between runs:
// sign-in and the leaderboard extract, analytics, the reminders and the banner's ad manager.
// Placed in the first scene, so each starts once a launch; their settings come from that scene's
// data.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace starbore {

void BuildServiceObjects(engine::World& world);

}  // namespace starbore
