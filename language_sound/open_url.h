// A control that opens the link set in the scene with the platform's link opener.
#pragma once

#include <string>

#include "engine/core/class_binder.h"

namespace starbore {

class OpenURL final : public engine::Behaviour {
  ENGINE_CLASS(OpenURL, engine::Behaviour)
 public:
  std::string url;

  void OpenUrl();
};

}  // namespace starbore
