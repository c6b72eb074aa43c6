// The desktop's analytics client: events go to the data folder's analytics.jsonl with the user
// identifier and user properties, and the dependency check always finds the client available.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/clients/analytics_client.h"
#include "platform/local/event_log_file.h"

namespace platform::local {

class LocalAnalyticsClient final : public engine::AnalyticsClient {
 public:
  // `file` and `world` must outlive the client.
  LocalAnalyticsClient(engine::World& world, EventLogFile& file);

  void CheckDependencies(std::function<void(engine::AnalyticsStatus status)> done) override;
  // Off: events are dropped until collection is on again.
  void SetCollectionEnabled(bool enabled) override { collection_enabled_ = enabled; }
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& user_id) override { file_->SetUserId(user_id); }
  // A file has no sessions; nothing depends on the timeout here.
  void SetSessionTimeout(std::chrono::seconds) override {}
  void LogEvent(const std::string& name,
                const std::vector<engine::EventParameter>& parameters) override;
  // Forgets the user identifier and properties and takes a new instance identifier; lines already
  // written stay.
  void ResetData() override;
  void GetInstanceId(std::function<void(const std::string& instance_id)> done) override;

 private:
  static std::string NewInstanceId();

  engine::World* world_;
  EventLogFile* file_;
  bool collection_enabled_ = true;
  std::vector<std::pair<std::string, std::string>> user_properties_;
  std::string instance_id_;
};

}  // namespace platform::local
