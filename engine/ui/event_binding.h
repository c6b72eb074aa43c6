// What an interface control does when it fires, set up as scene data: call a bound method by
// name on a component of some object, with at most one fixed argument (or, for sliders, the new
// value). Code can add plain callbacks too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/value.h"

namespace engine {

class Object;
class World;

struct EventBinding {
  Ref<Object> target;
  std::string component;  // class name of the component on `target`
  std::string method;
  Value argument;  // null: none, or the control's own value where it has one
  bool pass_value = false;
};

class ControlEvent {
 public:
  std::vector<EventBinding> bindings;

  void AddListener(std::function<void(const Value&)> listener) {
    listeners_.push_back(std::move(listener));
  }
  // Runs every binding, then every listener, in order. A binding whose target or method is gone
  // writes one log line and the rest still run.
  void Fire(World& world, const Value& control_value) const;

 private:
  std::vector<std::function<void(const Value&)>> listeners_;
};

}  // namespace engine
