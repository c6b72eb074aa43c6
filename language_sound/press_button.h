// The game's button: highlighted while the pointer is over it, pressed in while held down, a
// click sound on a click, and its actions run 0.2 s of game time later (at once while the game's
// time is slowed or stopped).
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/class_binder.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class PressButton final : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(PressButton, engine::Behaviour)
 public:
  // Its bools drive the looks: "Selection" the highlight, "Pressed" the press.
  engine::Ref<engine::Animator> anim;
  std::shared_ptr<const engine::AudioClip> clickSound;
  engine::ControlEvent events;

  // Runs `events`; the target of the delayed call "Call".
  void Call();

  void OnPointerEnter(const engine::PointerEvent&) override;
  void OnPointerExit(const engine::PointerEvent&) override;
  void OnPointerDown(const engine::PointerEvent&) override;
  void OnPointerUp(const engine::PointerEvent&) override;
  void OnPointerClick(const engine::PointerEvent&) override;

 private:
  void SetParameter(const char* name, bool value);
};

}  // namespace starbore
