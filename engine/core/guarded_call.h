// A callback bound to a component through a checked reference: it calls the method while the
// component lives and does nothing once it is gone, for events that can arrive after the object
// that asked for them was removed (the results of outside services). While it runs, the
// object of a component is the world's acting one, as in the component's own steps. Raised on
// another thread (a client's own worker), a component's callback touches nothing there: it is
// posted to the world's main thread with copies of its arguments and runs at the next frame.
#pragma once

#include <thread>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace engine {

template <class T, class... Args>
class GuardedCallback {
 public:
  GuardedCallback(T& target, void (T::*method)(Args...), World* world)
      : target_(&target),
        method_(method),
        world_(world),
        main_thread_(world ? world->main_thread() : std::thread::id()) {}

  void operator()(Args... args) const {
    // The thread is known without the world, so a call on the main thread after the world has
    // gone still only finds its target gone.
    if (world_ && std::this_thread::get_id() != main_thread_) {
      world_->Post([call = *this, ... values = std::decay_t<Args>(args)] { call(values...); });
      return;
    }
    T* alive = target_.get();
    if (!alive)
      return;
    if constexpr (requires { alive->object(); }) {
      const World::ActingScope acting(alive->object().world(), alive->object());
      (alive->*method_)(args...);
    } else {
      (alive->*method_)(args...);
    }
  }

 private:
  Ref<T> target_;
  void (T::*method_)(Args...);
  World* world_;  // of a component; null for other targets
  std::thread::id main_thread_;
};

template <class T, class... Args>
GuardedCallback<T, Args...> GuardedCall(T& target, void (T::*method)(Args...)) {
  World* world = nullptr;
  if constexpr (requires { target.object().world(); })
    world = &target.object().world();
  return GuardedCallback<T, Args...>(target, method, world);
}

}  // namespace engine
