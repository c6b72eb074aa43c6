// Marks the control that Esc or a gamepad's B presses in its window: the close, cancel or back
// control. A window without one leaves the key to the application (a run pauses on it).
#pragma once

#include "engine/core/class_binder.h"

namespace engine {

class BackControl final : public Component {
  ENGINE_CLASS(BackControl, Component)
 public:
  BackControl() = default;
  BackControl(const BackControl& other) = default;
  BackControl& operator=(const BackControl& other) = default;
};

}  // namespace engine
