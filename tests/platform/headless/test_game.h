// A small game for harness tests: a runner that logs the values its creation and start steps
// saw, and a gate volume that logs what passes through it, in two scenes ("Menu", "Game").
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_binder.h"
#include "engine/physics/collider.h"
#include "platform/headless/game_definition.h"

namespace headless::testing {

class Runner : public engine::Behaviour {
  ENGINE_CLASS(Runner, engine::Behaviour)
 public:
  int laps = 0;
  float speed = 1.5f;
  double distance = 0;
  engine::Vec3 heading;
  engine::Color tint;
  std::string label = "runner";
  engine::Ref<engine::Object> target;
  std::vector<int> splits;
  static int created;
  static void ResetStatics() { created = 0; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  int Add(int a, int b) const { return a + b; }
  void Boost(float amount) { speed += amount; }
  float Speed() const { return speed; }
  void SaveLaps();
  void Visit(std::string url);
  void GoTo(std::string scene);
  void Leave();
  static int Twice(int a) { return 2 * a; }

 private:
  void Note(const std::string& step) const;
  int frames_ = 0;
};

class Gate : public engine::Behaviour {
  ENGINE_CLASS(Gate, engine::Behaviour)
 public:
  int entered = 0;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

const GameDefinition& TestGame();

}  // namespace headless::testing
