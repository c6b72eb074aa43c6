// A small game for harness tests: a runner that logs the values its creation and start steps
// saw, a gate volume that logs what passes through it, an interface whose controls drive the
// runner, and a tuning panel with a speaker, in two scenes ("Menu", "Game").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/core/class_binder.h"
#include "engine/physics/collider.h"
#include "engine/ui/immediate_ui.h"
#include "platform/headless/game_definition.h"

namespace platform::headless::testing {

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
  // Asks the game services to sign in and logs the answer.
  void SignIn();
  // Vibrates when the device has a vibrator; returns whether it has.
  bool Buzz(int milliseconds);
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

// Immediate-mode controls over its own fields, and a clip for its speaker channel.
class Tuner : public engine::Behaviour {
  ENGINE_CLASS(Tuner, engine::Behaviour)
 public:
  float gain = 0.5f;
  bool muted = false;
  int resets = 0;
  std::shared_ptr<const engine::AudioClip> clip;
  engine::Ref<engine::AudioChannel> speaker;

  void OnGui(engine::ImmediateUi& ui) override;
  void PlayClip();
};

const GameDefinition& TestGame();

}  // namespace platform::headless::testing
