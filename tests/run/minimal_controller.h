// A run controller reduced to what the track's pieces and the run's windows touch, and a probe
// collider that plays the ball: enough to drive a piece's trigger volume without laying a track.
// The controller sits below an inactive holder, so its own frame steps never run.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "run/controller.h"
#include "run/pause.h"
#include "tests/support/game_world.h"

namespace starbore::testing {

inline engine::AnimationState NamedState(const char* name) {
  engine::AnimationState state;
  state.name = name;
  return state;
}

inline Controller& MakeMinimalController(GameWorld& game) {
  engine::Object& holder = game->CreateObject("ControllerHolder");
  holder.SetActive(false);
  engine::Object& object = game->CreateObject("Controller", &holder);
  auto& controller = object.AddComponent<Controller>();
  // What BonusTime writes to: the time-change label and the timer panel's highlight.
  engine::Object& text = game->CreateObject("TextAddTime", &holder);
  text.AddComponent<engine::Label>();
  controller.TextAddTime = &text;
  engine::Object& panel = game->CreateObject("ExampleLvl0", &holder);
  controller.ExampleLvl0 = &panel.AddComponent<engine::Image>();
  panel.AddComponent<engine::Animator>();
  // What the continue and the pause touch; the pause window is a root so that it can open.
  controller.TimerBarrierBackgroung = &game->CreateObject("TimerBarrierBackgroung", &holder);
  controller.ContinueGame = &game->CreateObject("ContinueGame", &holder);
  engine::Object& window = game->CreateObject("PauseWindows");
  window.SetActive(false);
  window.AddComponent<engine::Animator>().states = {NamedState("AnimPause"),
                                                    NamedState("AnimPause_false")};
  window.AddComponent<Pause>().controller = &controller;
  controller.PauseWindows = &window;
  controller.timerLvl0 = 30;
  controller.speedRun = 2.5f;
  controller.lastSpeedRun = 2.5f;
  return controller;
}

// A kinematic body with a sphere collider, moved to a point at each physics step.
class BallProbe {
 public:
  BallProbe(GameWorld& game, const std::string& tag) : game_(&game) {
    game->time().SetFixedDeltaTime(1.0f / 60.0f);
    engine::Object& object = game->CreateObject("Probe");
    object.SetTag(tag);
    body_ = &object.AddComponent<engine::Rigidbody>();
    collider_ = &object.AddComponent<engine::Collider>();
    collider_->radius = 0.25f;
    MoveTo({0, 0, -50});
  }

  // Moves in one physics step and runs the frame.
  void MoveTo(engine::Vec3 position) {
    body_->MovePosition(position);
    game_->Frames(1);
  }
  engine::Collider& collider() { return *collider_; }
  void SetTag(const std::string& tag) { collider_->object().SetTag(tag); }

 private:
  GameWorld* game_;
  engine::Rigidbody* body_;
  engine::Collider* collider_;
};

}  // namespace starbore::testing
