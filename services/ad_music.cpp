/*
 * Stops and restarts the music around an advert, finding the sound manager by object name on each
 * call, so no pointer is kept between the two.
 */
#include "services/ad_music.h"

#include "engine/core/world.h"
#include "language_sound/sound_manager.h"

namespace starbore {
namespace {

SoundManager* FindSoundManager(engine::World& world) {
  engine::Object* object = world.Find("SoundManager");
  return object ? object->GetComponent<SoundManager>() : nullptr;
}

}  // namespace

void StopMusicForAdvert(engine::World& world) {
  if (SoundManager* sound = FindSoundManager(world))
    sound->StopMusic();
}

void RestartMusicAfterAdvert(engine::World& world) {
  if (SoundManager* sound = FindSoundManager(world))
    sound->PlayMusic();
}

}  // namespace starbore
