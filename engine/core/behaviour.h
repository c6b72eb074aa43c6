// Base of game logic classes: the world calls their lifecycle steps at fixed points of the frame
// (see docs/architecture.md for the order) and runs their delayed calls and routines.
#pragma once

#include <string_view>
#include <vector>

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
  // As the copy constructor: a reset copy has not woken or started.
  Behaviour& operator=(const Behaviour& other) {
    Component::operator=(other);
    awoken_ = false;
    started_ = false;
    reported_missing_ = false;
    return *this;
  }

  void OnEnabledChanged() override;

  // The scene references this behaviour cannot work without, as pairs of a field's name and its
  // value: true when every one is set (a reference or pointer: not null; a list: not empty, every
  // element set; a bool: true). Otherwise writes one log line naming the first one missing, the
  // first time only, so a behaviour made where nothing wires it says what it lacks and does
  // nothing instead of crashing.
  template <class Value, class... Rest>
  bool Needs(std::string_view field, const Value& value, const Rest&... rest) {
    if (!IsSet(value)) {
      ReportMissing(field);
      return false;
    }
    if constexpr (sizeof...(Rest) == 0) {
      return true;
    } else {
      return Needs(rest...);
    }
  }

 private:
  friend class World;

  template <class T>
  static bool IsSet(const T& value) {
    return static_cast<bool>(value);
  }
  template <class T, class Allocator>
  static bool IsSet(const std::vector<T, Allocator>& list) {
    for (const T& element : list) {
      if (!IsSet(element))
        return false;
    }
    return !list.empty();
  }
  void ReportMissing(std::string_view field);

  bool awoken_ = false;
  bool started_ = false;
  bool reported_missing_ = false;
};

}  // namespace engine
