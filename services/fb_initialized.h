// The social-network app-events service: records an app activation whenever an object of this
// class is created and sends one event per finished run. Lives for the whole app as its one
// registered object.
#pragma once

#include "engine/core/class_binder.h"
#include "services/persistent_singleton.h"

namespace starbore {

class FBInitialized final : public engine::Behaviour, public PersistentSingleton<FBInitialized> {
  ENGINE_CLASS(FBInitialized, engine::Behaviour)
 public:
  // The end-of-run app event with the checkpoints reached.
  void EndGame(int checkPoint);
  void InitCallback();
  // Stops the engine's time while the service covers the game.
  void OnHideUnity(bool isGameShown);

  void Awake() override;
  static void ResetStatics() { _instance = nullptr; }
};

}  // namespace starbore
