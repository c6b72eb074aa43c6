// The social network's app-events service: initialisation, app activations and app events with
// parameters.
//
// Callbacks: every callback runs on the main thread, in the posted-callback step of a later frame
// (the client hands it to World::Post), never inside the call that passed it. An empty callback
// is skipped. A failed initialisation still calls `done`; IsInitialized then stays false.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/clients/event_parameter.h"

namespace engine {

class AppEventsClient {
 public:
  virtual ~AppEventsClient() = default;
  virtual bool IsInitialized() const = 0;
  // `done` runs once when initialisation has finished, successfully or not. `visibility_changed`
  // runs each time the service covers the game (false) or uncovers it (true).
  virtual void Initialize(std::function<void()> done,
                          std::function<void(bool game_shown)> visibility_changed) = 0;
  // Records one activation of the app.
  virtual void ActivateApp() = 0;
  // Parameter names are unique; the game's order is kept.
  virtual void LogAppEvent(const std::string& name, std::optional<double> value_to_sum,
                           const std::vector<EventParameter>& parameters) = 0;
};

}  // namespace engine
