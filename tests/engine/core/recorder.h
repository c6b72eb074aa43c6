// A behaviour that writes every lifecycle step it receives into a shared record, so tests can
// compare the order of events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_binder.h"
#include "engine/physics/collider.h"

namespace engine::testing {

class Recorder : public Behaviour {
  ENGINE_CLASS(Recorder, Behaviour)
 public:
  static std::vector<std::string>* record;
  std::string label = "r";
  int value = 0;
  float speed = 1.5f;
  Ref<Object> target;
  Ref<Recorder> peer;
  int calls = 0;

  void Awake() override { Note("Awake value=" + std::to_string(value)); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start value=" + std::to_string(value)); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGui(ImmediateUi&) override { Note("OnGui"); }
  void OnTriggerEnter(Collider& other) override { Note("Enter " + other.object().tag()); }
  void OnTriggerExit(Collider& other) override { Note("Exit " + other.object().tag()); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Ping() {
    ++calls;
    Note("Ping");
  }
  int Add(int a, int b) { return a + b; }
  static int Twice(int a) { return 2 * a; }
  static int counter;
  static void ResetStatics() { counter = 0; }

  void Note(const std::string& what) {
    if (record)
      record->push_back(label + ":" + what);
  }
};

// Like Recorder, but only notes its start and frame steps.
class Quiet : public Behaviour {
  ENGINE_CLASS(Quiet, Behaviour)
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

}  // namespace engine::testing
