// A callback bound to a component through a checked reference: it calls the method while the
// component lives and does nothing once it is gone, for events that can arrive after the object
// that asked for them was removed (the results of outside services).
#pragma once

#include "engine/core/handle.h"

namespace engine {

template <class T, class... Args>
auto GuardedCall(T& target, void (T::*method)(Args...)) {
  return [target = Ref<T>(&target), method](Args... args) {
    if (T* alive = target.get())
      (alive->*method)(args...);
  };
}

}  // namespace engine
