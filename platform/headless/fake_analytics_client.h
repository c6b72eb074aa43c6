// A recording analytics client for tests and headless runs: events and user settings land in the
// journal; the dependency check and the instance identifier are answered by the test. See
// docs/service_fakes.md.
#pragma once

#include "engine/clients/analytics_client.h"
#include "platform/headless/fake_service.h"

namespace platform::headless {

class FakeAnalyticsClient final : public engine::AnalyticsClient, public FakeService {
 public:
  explicit FakeAnalyticsClient(engine::World& world);

  void CheckDependencies(std::function<void(engine::AnalyticsStatus status)> done) override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& user_id) override;
  void SetSessionTimeout(std::chrono::seconds timeout) override;
  void LogEvent(const std::string& name,
                const std::vector<engine::EventParameter>& parameters) override;
  void ResetData() override;
  void GetInstanceId(std::function<void(const std::string& instance_id)> done) override;

 private:
  void RegisterCallbacks();

  Waiting<std::function<void(engine::AnalyticsStatus)>> checks_;
  Waiting<std::function<void(const std::string&)>> instance_queries_;
};

// The parameters as recorded: name, value, name, value, ... with ints as int, doubles as float
// and texts as string.
engine::ValueList RecordedParameters(const std::vector<engine::EventParameter>& parameters);

}  // namespace platform::headless
