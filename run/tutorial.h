// The tutorial window of a run: each opening shows the next of three messages; its button closes
// the message through the run controller, and the window disappears 1 s after it plays "Hide".
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class Controller;
class PressButton;

class Tutorial final : public engine::Behaviour {
  ENGINE_CLASS(Tutorial, engine::Behaviour)
 public:
  engine::Ref<Controller> controller;
  engine::Ref<PressButton> button;  // its action calls NextMessage
  engine::Ref<engine::Object> angleLogo;
  engine::Ref<engine::Object> Message1;
  engine::Ref<engine::Object> Message2;
  engine::Ref<engine::Object> Message3;
  int currentMessage = 0;  // the message shown at the next opening

  void NextMessage();
  // Deactivates the window 1 s from now.
  void DestroyTutorial();
  void DeactGo();

  void OnEnable() override;

 private:
  // The button and the three messages are there.
  bool Wired();
};

}  // namespace starbore
