#include "language_sound/press_button.h"

#include "engine/core/world.h"
#include "language_sound/sound_manager.h"

namespace starbore {

ENGINE_DEFINE_CLASS(PressButton)
void PressButton::Bind(engine::ClassBinder<PressButton>& bind) {
  bind.Field("anim", &PressButton::anim)
      .Field("clickSound", &PressButton::clickSound)
      .Method("Call", &PressButton::Call);
}

void PressButton::OnPointerEnter(const engine::PointerEvent&) {
  SetParameter("Selection", true);
}

void PressButton::OnPointerExit(const engine::PointerEvent&) {
  SetParameter("Selection", false);
}

void PressButton::OnPointerDown(const engine::PointerEvent&) {
  SetParameter("Pressed", true);
}

void PressButton::OnPointerUp(const engine::PointerEvent&) {
  SetParameter("Pressed", false);
}

void PressButton::OnPointerClick(const engine::PointerEvent&) {
  SetParameter("Selection", false);
  SoundManager::PlaySounds(clickSound);
  // Delayed calls count game time, which stands still while the game is paused: a paused
  // screen's buttons act at once.
  if (world().time().time_scale() == 1.0f) {
    Invoke("Call", 0.2f);
  } else {
    Call();
  }
}

void PressButton::SetParameter(const char* name, bool value) {
  // Buttons without a highlight carry no animation player.
  if (anim)
    anim->SetBool(name, value);
}

void PressButton::Call() {
  events.Fire(world(), nullptr);
}

}  // namespace starbore
