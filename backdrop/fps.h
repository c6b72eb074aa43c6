// The measured frame rate on a text label: frames counted over at least `UpdateInterval` seconds
// of real time, shown with two decimals every frame.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/label.h"

namespace starbore {

class FPS final : public engine::Behaviour {
  ENGINE_CLASS(FPS, engine::Behaviour)
 public:
  engine::Ref<engine::Label> FpsT;
  float UpdateInterval = 0;  // seconds; the scene sets it

  void Start() override;
  void Update() override;

 private:
  double lastInterval = 0;  // real seconds since start at the last measurement
  int frames = 0;
  float fps = 0;
};

}  // namespace starbore
