// The music pause around a full-screen advert: the sound manager's music channel stops while the
// advert is on screen and plays again once it has closed. Without a "SoundManager" object the
// step is skipped.
#pragma once

namespace engine {
class World;
}

namespace starbore {

void StopMusicForAdvert(engine::World& world);
void RestartMusicAfterAdvert(engine::World& world);

}  // namespace starbore
