// One registered object per class that lives for the whole app: the first object of the class
// registers itself and is kept across scene switches, a later one removes its own object, and a
// lookup finds and registers one placed in the loaded scenes when none is registered yet.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace starbore {

// Mixed into the behaviour class T (CRTP); T calls Claim from its creation step and clears
// `_instance` in its ResetStatics.
template <class T>
class PersistentSingleton {
 public:
  // The registered object; reads as null once that object is gone.
  static inline engine::Ref<T> _instance;

  // The registered object, or else the first active one in the loaded scenes (then registered
  // and kept); null when there is none at all.
  static T* instance(engine::World& world) {
    if (T* registered = _instance.get())
      return registered;
    T* found = world.FindComponent<T>();
    if (found)
      Keep(*found);
    return found;
  }

 protected:
  // Registers `self` when nothing is registered and returns true; a duplicate removes its own
  // object and returns false.
  static bool Claim(T& self) {
    T* registered = _instance.get();
    if (registered == &self)
      return true;
    if (!registered) {
      Keep(self);
      return true;
    }
    self.world().Destroy(self.object());
    return false;
  }

 private:
  static void Keep(T& self) {
    _instance = &self;
    self.world().KeepAcrossScenes(self.object());
  }
};

}  // namespace starbore
