/*
 * Keeps two pairs of pictures in step with the stored choices. A press writes the preference
 * first, then redraws both pairs from the store and plays the click, so the pictures follow what
 * was stored, not the button. Start only draws and writes nothing.
 */
#include "language_sound/accessibility_menu.h"

#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/sound_manager.h"

namespace starbore {
namespace {

// With on true, face 1 is active and the rest are not; with on false it is the reverse.
void Show(const AccessibilityMenu::Faces& faces, bool on) {
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (engine::Object* face = faces[i].get())
      face->SetActive((i == 1) == on);
  }
}

}  // namespace

ENGINE_DEFINE_CLASS(AccessibilityMenu)
void AccessibilityMenu::Bind(engine::ClassBinder<AccessibilityMenu>& bind) {
  bind.Field("reduceMotion", &AccessibilityMenu::reduceMotion)
      .Field("largerText", &AccessibilityMenu::largerText)
      .Field("clickSound", &AccessibilityMenu::clickSound)
      .Method("SelReduceMotion", &AccessibilityMenu::SelReduceMotion)
      .Method("SelLargerText", &AccessibilityMenu::SelLargerText);
}

void AccessibilityMenu::Start() {
  ShowFaces();
}

void AccessibilityMenu::ShowFaces() {
  const engine::PreferenceStore& prefs = world().prefs();
  Show(reduceMotion, engine::ReduceMotion(prefs, world().application()));
  Show(largerText, engine::InterfaceTextScale(prefs) != 1.0f);
}

void AccessibilityMenu::SelReduceMotion(int i) {
  // Only 1 turns the choice on: 0, 2 or -1 would each store 0.
  world().prefs().SetInt(engine::kReduceMotionKey, i == 1 ? 1 : 0);
  ShowFaces();
  SoundManager::PlaySounds(clickSound);
}

void AccessibilityMenu::SelLargerText(int i) {
  world().prefs().SetInt(engine::kLargerTextKey, i == 1 ? 1 : 0);
  ShowFaces();
  SoundManager::PlaySounds(clickSound);
}

}  // namespace starbore
