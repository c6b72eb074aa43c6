// The mute button: silences music and sound effects through their own mixer stages and shows
// which state it is in with one of two pictures. The stored "Audio" is 1 while muted.
#pragma once

#include <memory>

#include "engine/core/class_binder.h"
#include "engine/ui/image.h"

namespace starbore {

class EnabledAudio final : public engine::Behaviour {
  ENGINE_CLASS(EnabledAudio, engine::Behaviour)
 public:
  engine::Ref<engine::Image> icon;
  std::shared_ptr<const engine::Sprite> active;   // shown while sound is on
  std::shared_ptr<const engine::Sprite> deactiv;  // shown while muted

  // Muting holds "MusicVolume" and "VolumeSounds" at silence; unmuting gives the music back its
  // stored level, not full volume, and the effects their full stage.
  void Change();

  void Start() override;

 private:
  void ShowIcon();
};

}  // namespace starbore
