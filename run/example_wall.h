// A barrier wall across the tube: one door, drawn at random when the wall starts, is open; touching
// a closed door costs 2 s and a second counted touch breaks the wall. Once the ball is past it,
// the door panels are hidden.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_binder.h"

namespace starbore {

class Controller;
class TriggerExampleDoor;

class ExampleWall final : public engine::Behaviour {
  ENGINE_CLASS(ExampleWall, engine::Behaviour)
 public:
  std::vector<engine::Ref<TriggerExampleDoor>> doors;
  // The visible panel of each door, in the order of `doors`; at least three.
  std::vector<engine::Ref<engine::Object>> doorsMesh;
  engine::Ref<Controller> controller;  // set by the track builder right after the copy
  engine::Ref<engine::Object> Particle;
  // Played when the second counted touch breaks the wall.
  std::shared_ptr<const engine::AudioClip> breakSound;
  // True from a counted touch until the ball leaves a closed door or 0.5 s have passed.
  bool enter = false;

  // A closed door was entered.
  void BadAnswer();
  void SetEnter();
  void DestroyMesh();
  void GoDestroyMesh(float time);

  void Start() override;
  void Update() override;

  int stop_count() const { return stop; }

 private:
  // The doors, their panels and the controller are all there.
  bool Wired();

  int stop = 0;  // counted touches
};

}  // namespace starbore
