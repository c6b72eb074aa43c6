// A panel of two-state switches: control scheme, sound effects, music and graphics quality. Each
// switch is two faces of which one shows; a press stores the new value at once and shows the
// matching face.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/class_binder.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class SettingMenu final : public engine::Behaviour {
  ENGINE_CLASS(SettingMenu, engine::Behaviour)
 public:
  using Faces = std::vector<engine::Ref<engine::Object>>;  // two: face 0 and face 1

  Faces gameControl;     // face 0 while "GameControl" is 0
  Faces soundSetting;    // face 0 while "VolumeSounds" is not 0
  Faces musicSetting;    // face 0 while "VolumeMusic" is not 0
  Faces graphicSetting;  // face 0 while "Graphics" is not 0
  std::shared_ptr<const engine::AudioClip> clickSound;

  void SelGameControl(int i);
  // Switching effects off plays no click: the click reads the new setting.
  void SelSoundSetting(float i);
  // Also switches the music channel (the object "Audio Source Music") off or on and playing.
  void SelMusicSetting(float i);
  // High asks for the full screen size stored at the first launch, low for half the current one.
  void SelGraphicSetting(int i);

  void Start() override;

 private:
  void ShowFaces();
  static void Show(const Faces& faces, bool first);
};

}  // namespace starbore
