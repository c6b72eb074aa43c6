// The first scene's loader: waits a set time, wakes the sound manager and hands over to the fade
// to open the next scene.
#pragma once

#include <string>

#include "engine/core/class_binder.h"

namespace starbore {

class LoadScene final : public engine::Behaviour {
  ENGINE_CLASS(LoadScene, engine::Behaviour)
 public:
  std::string NameScene;
  float timeLoad = 0;  // seconds of scaled time still to wait
  engine::Ref<engine::Object> soundmanager;

  // Starts the switch on the next frame instead of after the wait.
  void GoScene();
  void Update() override;

 private:
  bool loadingLevel = false;
};

}  // namespace starbore
