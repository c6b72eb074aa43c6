/*
 * Fills in the callbacks through which an advert returns to the menu or the run. They capture
 * nothing and find their target when called; if it is not there, the call does nothing.
 */
#include "scenes/advert_wiring.h"

#include "profile/menu.h"
#include "run/controller.h"

namespace starbore {
namespace {

Controller* RegisteredController() {
  // Null both when nothing is registered and when the registered object has no Controller
  // component.
  return Controller::controller ? Controller::controller->GetComponent<Controller>() : nullptr;
}

}  // namespace

AdvertReturns GameAdvertReturns() {
  AdvertReturns returns;
  returns.open_game = [] {
    if (Menu::menu)
      Menu::menu->GetComponent<Menu>()->OpenGame();
  };
  returns.resume_run = [] {
    if (Controller* controller = RegisteredController())
      controller->Pause(false);
  };
  returns.add_time = [] {
    if (Controller* controller = RegisteredController())
      controller->AddTime();
  };
  return returns;
}

}  // namespace starbore
