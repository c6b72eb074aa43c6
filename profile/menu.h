// The main menu of the scene "Menu": the play control starts a run behind the fade, with the
// music fading out and a percentage label while "Game" loads in the background.
#pragma once

#include <memory>

#include "engine/core/class_binder.h"
#include "engine/ui/label.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class Menu final : public engine::Behaviour {
  ENGINE_CLASS(Menu, engine::Behaviour)
 public:
  static engine::Ref<engine::Object> menu;  // the menu's own object while a menu lives
  engine::Ref<engine::Label> TextLoad;
  engine::Ref<engine::Object> LoadObject;
  std::shared_ptr<const engine::AudioClip> clickSound;

  void OpenGameLevel();
  void OpenGame();
  void PlaySound();

  void Start() override;
  static void ResetStatics() { menu = nullptr; }

 private:
  engine::Routine LoadGame();
};

}  // namespace starbore
