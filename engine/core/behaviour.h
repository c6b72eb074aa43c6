// Base of game logic classes: the world calls their lifecycle steps at fixed points of the frame
// (see docs/architecture.md for the order) and runs their delayed calls and routines.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
class ImmediateUi;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override;

  // Creation step: when the object is created (scene load, copy, spawn), after its fields are set.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Start step: once, in the first frame after the behaviour became active and enabled.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  // After delayed calls and routines, before scene switches.
  virtual void LateUpdate() {}
  // The immediate-mode pass, after late updates: declare this frame's tuning controls on `ui`.
  virtual void OnGui(ImmediateUi& ui) { (void)ui; }
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnDestroy() {}

  // Calls the method named `method` (from the class's bound methods, taking no arguments) after
  // `seconds` of engine scaled time. An unknown name writes one log line and schedules nothing.
  void Invoke(std::string_view method, float seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  void StartRoutine(Routine routine);
  void StopAllRoutines();

  bool started() const { return started_; }

 protected:
  void OnEnabledChanged() override;

 private:
  friend class World;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace engine
