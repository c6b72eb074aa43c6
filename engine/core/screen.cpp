/*
 * Queues resolution requests until the platform takes them, and passes each one, like each sleep
 * timeout, to the observer if one is set.
 */
#include "engine/core/screen.h"

namespace engine {

void Screen::SetResolution(int width, int height, bool fullscreen) {
  Request({width, height, fullscreen, false});
}

void Screen::ChooseResolution(int width, int height, bool fullscreen) {
  Request({width, height, fullscreen, true});
}

void Screen::Request(const ResolutionRequest& request) {
  // Queued first, so the observer is told of a request already in the list.
  requests_.push_back(request);
  if (observer_)
    observer_->OnResolutionRequest(request);
}

void Screen::SetSleepTimeout(int timeout) {
  sleep_timeout_ = timeout;
  if (observer_)
    observer_->OnSleepTimeout(timeout);
}

}  // namespace engine
