// A callback bound to a component through a checked reference: it calls the method while the
// component lives and does nothing once it is gone, for events that can arrive after the object
// that asked for them was removed (the results of outside services). While it runs, the
// object of a component is the world's acting one, as in the component's own steps.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace engine {

template <class T, class... Args>
auto GuardedCall(T& target, void (T::*method)(Args...)) {
  return [target = Ref<T>(&target), method](Args... args) {
    T* alive = target.get();
    if (!alive)
      return;
    if constexpr (requires { alive->object(); }) {
      const World::ActingScope acting(alive->object().world(), alive->object());
      (alive->*method)(args...);
    } else {
      (alive->*method)(args...);
    }
  };
}

}  // namespace engine
