/*
 * Appends activations and app events to the shared event log, tagged "appevents" to tell them from
 * analytics lines.
 */
#include "platform/local/local_app_events_client.h"

#include "engine/core/world.h"

namespace platform::local {

void LocalAppEventsClient::Initialize(std::function<void()> done, std::function<void(bool)>) {
  // Set before the callback is posted, so IsInitialized is already true when this call returns.
  initialized_ = true;
  world_->Post([done = std::move(done)] {
    if (done)
      done();
  });
}

void LocalAppEventsClient::ActivateApp() {
  file_->Append("appevents", "activate_app", {});
}

void LocalAppEventsClient::LogAppEvent(const std::string& name, std::optional<double> value_to_sum,
                                       const std::vector<engine::EventParameter>& parameters) {
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();
  // An absent value is written as null, which keeps it distinct from 0.
  extra["value_to_sum"] = value_to_sum ? nlohmann::ordered_json(*value_to_sum) : nullptr;
  file_->Append("appevents", name, parameters, extra);
}

}  // namespace platform::local
