/*
 * Creates four objects in the given world, each carrying one service component, and gives the ad
 * component a callback that starts the blackout towards "Game".
 */
#include "scenes/service_objects.h"

#include "engine/core/world.h"
#include "profile/blackout.h"
#include "services/analytics.h"
#include "services/login_services.h"
#include "services/push.h"
#include "services/show_admob_ads.h"

namespace starbore {

void BuildServiceObjects(engine::World& world) {
  world.CreateObject("LoginServices").AddComponent<LoginServices>();
  world.CreateObject("Analytics").AddComponent<Analytics>();
  world.CreateObject("Push").AddComponent<Push>();
  auto& ads = world.CreateObject("ShowAdMobADS").AddComponent<ShowAdMobADS>();
  // Captures nothing, so it holds no reference to the world.
  ads.fadeToGame = [] { Blackout::ShowBlackout(true, "Game"); };
}

}  // namespace starbore
