// The desktop's app-events client: activations and app events go to the data folder's
// analytics.jsonl beside the analytics events. Nothing on the desktop ever covers the game, so
// the visibility handler is never called.
#pragma once

#include "engine/clients/app_events_client.h"
#include "platform/local/event_log_file.h"

namespace platform::local {

class LocalAppEventsClient final : public engine::AppEventsClient {
 public:
  // `file` and `world` must outlive the client.
  LocalAppEventsClient(engine::World& world, EventLogFile& file) : world_(&world), file_(&file) {}

  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> done,
                  std::function<void(bool game_shown)> visibility_changed) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<double> value_to_sum,
                   const std::vector<engine::EventParameter>& parameters) override;

 private:
  engine::World* world_;
  EventLogFile* file_;
  bool initialized_ = false;
};

}  // namespace platform::local
