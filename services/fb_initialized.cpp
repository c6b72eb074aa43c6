#include "services/fb_initialized.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/main_thread_call.h"
#include "engine/core/world.h"

namespace starbore {
namespace {

// The callbacks act on the world alone: an object that removed itself as a duplicate still has
// its initialisation answered.
void FinishInitialization(engine::World& world) {
  engine::AppEventsClient& client = world.clients().app_events();
  if (client.IsInitialized()) {
    client.ActivateApp();
  } else {
    world.log().Write("Failed to initialize the app events client");
  }
}

void FollowGameVisibility(engine::World& world, bool isGameShown) {
  // Showing the game sets the scale to exactly 1; the value from before it was hidden is not kept.
  world.time().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace

ENGINE_DEFINE_CLASS(FBInitialized)
void FBInitialized::Bind(engine::ClassBinder<FBInitialized>& bind) {
  bind.StaticField("_instance", &FBInitialized::_instance)
      .Method("EndGame", &FBInitialized::EndGame)
      .Method("InitCallback", &FBInitialized::InitCallback)
      .Method("OnHideUnity", &FBInitialized::OnHideUnity);
}

void FBInitialized::Awake() {
  Claim(*this);
  engine::World* game = &world();
  engine::AppEventsClient& client = game->clients().app_events();
  if (client.IsInitialized()) {
    client.ActivateApp();
    return;
  }
  // A client that reports one initialisation as finished twice still activates the app once.
  // Shared, so that copies of the callback count as one.
  client.Initialize(engine::OnMainThread(*game,
                                         [game, finished = std::make_shared<bool>(false)] {
                                           if (std::exchange(*finished, true))
                                             return;
                                           FinishInitialization(*game);
                                         }),
                    engine::OnMainThread<bool>(*game, [game](bool isGameShown) {
                      FollowGameVisibility(*game, isGameShown);
                    }));
}

void FBInitialized::InitCallback() {
  FinishInitialization(world());
}

void FBInitialized::OnHideUnity(bool isGameShown) {
  FollowGameVisibility(world(), isGameShown);
}

void FBInitialized::EndGame(int checkPoint) {
  // The checkpoint is sent as text, so 12 becomes "12".
  world().clients().app_events().LogAppEvent(
      "fb_mobile_tutorial_completion", std::nullopt,
      {engine::EventParameter("fb_content_id", "end_game"),
       engine::EventParameter("fb_success", std::to_string(checkPoint))});
}

}  // namespace starbore
