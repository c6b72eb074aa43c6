// Implemented by controls that take navigation keys themselves while they have the focus: a
// slider steps its value with Left and Right, a carousel turns. Keys it declines move the focus.
#pragma once

#include "engine/core/input.h"

namespace engine {

class NavigationHandler {
 public:
  // True when the key was used; it then neither moves the focus nor presses anything.
  virtual bool OnNavigate(NavigationKey key) = 0;

 protected:
  ~NavigationHandler() = default;
};

}  // namespace engine
