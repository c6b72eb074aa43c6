// The backdrop's tuning panel, on the engine's immediate-mode interface: camera zoom and
// position, a speed-up of the game's whole time, the two star layers' speeds and flicker, and
// stepping through the build's scenes. It outlives scene switches and finds the new scene's
// camera and star layers after each.
#pragma once

#include "backdrop/looping_sprite.h"
#include "backdrop/star_flickering.h"
#include "engine/core/class_binder.h"

namespace starbore {

class GUIControls final : public engine::Behaviour {
  ENGINE_CLASS(GUIControls, engine::Behaviour)
 public:
  engine::Ref<engine::Object> camera;
  engine::Ref<StarFlickering> starFlickerController;   // the small stars; may be none
  engine::Ref<LoopingSprite> bigStarMovingController;  // the large stars; may be none
  float maxSpeed = 1.5f;                               // top of the time-scale slider
  float maxZoom = 1;  // top of the zoom slider, world units towards the scene
  bool horizontalMovement = false, verticalMovement = false;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  float x = 0, y = 0;

  // The scenes Back and Next step through: every scene of this build, in build order.
  int TotalScenes() const;
  void Start() override;
  void Update() override;
  void OnGui(engine::ImmediateUi& ui) override;

 private:
  // The base position of the camera in hand, when there is one.
  void TakeOriginalPosition();

  engine::Vec3 originalPosition;
  engine::Vec3 editedPosition;
  bool has_original_ = false;
  float moveSpeed = 1;
  bool enableFlicker = false;
  bool hideAll = true;  // true: the controls are shown
  bool starDropDown = false, bigStarDropDown = false;
  int currentScene = 0;
};

}  // namespace starbore
