// A label that shows one row of the fixed text tables (Langs) in the stored language, followed
// by a fixed suffix. Filled once, when it starts: a language change reaches it the next time its
// scene is built.
#pragma once

#include <string>

#include "engine/core/class_binder.h"

namespace starbore {

class Translation final : public engine::Behaviour {
  ENGINE_CLASS(Translation, engine::Behaviour)
 public:
  int typeText = 0;  // 0: Langs::Lang, 1: Langs::LangMessage, 2: Langs::LangInfoBall
  int str = 0;       // the row, inside its table
  std::string doptext;

  // Any other typeText leaves the label as the scene made it.
  void Fill();
  void Start() override { Fill(); }
};

}  // namespace starbore
