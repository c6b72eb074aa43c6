// The settings' accessibility switches: reduce motion and larger text, each stored at once under
// its own key (engine/prefs/accessibility.h), where everything that moves or draws text reads it.
// Each switch is two faces, face 0 shown while the choice is off.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/class_binder.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class AccessibilityMenu final : public engine::Behaviour {
  ENGINE_CLASS(AccessibilityMenu, engine::Behaviour)
 public:
  using Faces = std::vector<engine::Ref<engine::Object>>;

  Faces reduceMotion;
  Faces largerText;
  std::shared_ptr<const engine::AudioClip> clickSound;

  // 1 on, 0 off.
  void SelReduceMotion(int i);
  void SelLargerText(int i);

  void Start() override;

 private:
  void ShowFaces();
};

}  // namespace starbore
