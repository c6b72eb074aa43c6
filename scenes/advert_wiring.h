// The way the adverts reach the menu and the run above them: through the objects that `Menu`
// and `Controller` register, looked up when an advert closes, so a menu or a run made after the
// advert objects is the one that answers.
#pragma once

#include "services/advert_returns.h"

namespace starbore {

AdvertReturns GameAdvertReturns();

}  // namespace starbore
