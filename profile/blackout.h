// The full-screen fade that covers every scene switch. The overlay object of the current scene
// carries this behaviour; the static state is shared by whichever overlay is current, so a switch
// asked for in one scene is carried out by the overlay that is there when it falls due.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/class_binder.h"

namespace starbore {

class Blackout final : public engine::Behaviour {
  ENGINE_CLASS(Blackout, engine::Behaviour)
 public:
  static engine::Ref<engine::Animator> Anim;
  static std::string NameLoadLevel;
  static bool NeedLoadLevel;
  static float TimeLoadLevel;

  // Plays "Show" (covers the screen) or "Hide" on the current overlay.
  static void ShowBlackout(bool Show);
  // As above, then opens `_NameLoadLevel` one second later (never from the scene "Menu", whose
  // own loader opens the run). A new call while a switch is pending replaces it.
  static void ShowBlackout(bool Show, std::string _NameLoadLevel);

  void Start() override;
  void Update() override;
  static void ResetStatics();
};

}  // namespace starbore
