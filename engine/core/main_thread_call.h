// A plain callback for a service that may answer on a thread of its own (a client's worker):
// called off the world's main thread, it touches nothing there and is posted to the main thread
// with copies of its arguments, to run at the next frame; on the main thread it runs at once.
#pragma once

#include <functional>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/core/world.h"

namespace engine {

template <class... Args, class F>
std::function<void(Args...)> OnMainThread(World& world, F callback) {
  return
      [world = &world, main = world.main_thread(), callback = std::move(callback)](Args... args) {
        if (std::this_thread::get_id() != main) {
          world->Post([callback, ... values = std::decay_t<Args>(args)] { callback(values...); });
          return;
        }
        callback(args...);
      };
}

}  // namespace engine
