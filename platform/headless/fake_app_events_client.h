// A recording app-events client for tests and headless runs: activations and app events land in
// the journal; the end of initialisation and visibility changes are delivered by the test. See
// docs/service_fakes.md.
#pragma once

#include "engine/clients/app_events_client.h"
#include "platform/headless/fake_service.h"

namespace platform::headless {

class FakeAppEventsClient final : public engine::AppEventsClient, public FakeService {
 public:
  explicit FakeAppEventsClient(engine::World& world);

  bool IsInitialized() const override;
  void Initialize(std::function<void()> done,
                  std::function<void(bool game_shown)> visibility_changed) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<double> value_to_sum,
                   const std::vector<engine::EventParameter>& parameters) override;

 private:
  void RegisterCallbacks();

  Waiting<std::function<void()>> initializations_;
  // The handler of the latest initialisation, and the path of the object that gave it.
  std::function<void(bool)> visibility_changed_;
  std::string visibility_requester_;
};

}  // namespace platform::headless
