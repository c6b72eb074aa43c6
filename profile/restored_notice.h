// A short notice, over whatever scene is showing, when the launch could not use the stored
// profile as it was saved: the progress came from its last good copy, or nothing could be read
// and the game starts afresh. It shows for a few seconds, fades and removes itself; on a launch
// whose profile loaded as saved it removes itself at once.
#pragma once

#include <string>

#include "engine/core/class_binder.h"
#include "engine/ui/label.h"

namespace starbore {

class RestoredNotice final : public engine::Behaviour {
  ENGINE_CLASS(RestoredNotice, engine::Behaviour)
 public:
  // The notice's text. The notice's own object carries the animation state "Hide".
  engine::Ref<engine::Label> label;
  // The texts, English and Russian (the stored "Language" picks).
  std::string restoredText;
  std::string restoredTextRussian;
  std::string freshText;
  std::string freshTextRussian;
  float showSeconds = 5;  // real time before it fades

  void Start() override;
  void Update() override;

 private:
  float shown_ = 0;
  bool hiding_ = false;
};

}  // namespace starbore
