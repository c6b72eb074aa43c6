/*
 * Plays the fade and opens the requested scene after a delay. ShowBlackout leaves the scene name
 * and a countdown in static members, and the Update of a live overlay counts it down and loads the
 * scene. Being static, this state outlasts any one overlay until ResetStatics clears it.
 */
#include "profile/blackout.h"

#include "engine/core/world.h"

namespace starbore {

engine::Ref<engine::Animator> Blackout::Anim;
std::string Blackout::NameLoadLevel;
bool Blackout::NeedLoadLevel = false;
float Blackout::TimeLoadLevel = 0;

ENGINE_DEFINE_CLASS(Blackout)
void Blackout::Bind(engine::ClassBinder<Blackout>& bind) {
  bind.StaticField("Anim", &Blackout::Anim)
      .StaticField("NameLoadLevel", &Blackout::NameLoadLevel)
      .StaticField("NeedLoadLevel", &Blackout::NeedLoadLevel)
      .StaticField("TimeLoadLevel", &Blackout::TimeLoadLevel)
      .StaticMethod("ShowBlackout", static_cast<void (*)(bool)>(&Blackout::ShowBlackout))
      .StaticMethod("ShowBlackout",
                    static_cast<void (*)(bool, std::string)>(&Blackout::ShowBlackout));
}

void Blackout::ResetStatics() {
  Anim = nullptr;
  NameLoadLevel.clear();
  NeedLoadLevel = false;
  TimeLoadLevel = 0;
}

void Blackout::ShowBlackout(bool Show) {
  // Before the first overlay of a launch has started there is nothing to fade.
  if (engine::Animator* anim = Anim.get())
    anim->Play(Show ? "Show" : "Hide");
}

void Blackout::ShowBlackout(bool Show, std::string _NameLoadLevel) {
  ShowBlackout(Show);
  NameLoadLevel = std::move(_NameLoadLevel);
  NeedLoadLevel = true;
  TimeLoadLevel = 1;
}

void Blackout::Start() {
  // Each overlay that starts takes over as the target of later fades.
  Anim = GetComponent<engine::Animator>();
}

void Blackout::Update() {
  if (!NeedLoadLevel)
    return;
  TimeLoadLevel -= world().time().delta_time();
  if (TimeLoadLevel > 0)
    return;
  // Cleared before the scene check, so in "Menu" the request is dropped, not tried again each
  // frame.
  NeedLoadLevel = false;
  if (world().active_scene_name() != "Menu")
    world().LoadScene(NameLoadLevel);
}

}  // namespace starbore
