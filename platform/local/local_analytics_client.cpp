/*
 * Turns analytics calls into appends to the event log file, each tagged "analytics". User
 * properties are held here and copied into a line as it is logged, so a change reaches later
 * events only, while the user identifier is kept by the file object. Callbacks are posted to the
 * world instead of being run inside the call that asked.
 */
#include "platform/local/local_analytics_client.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/world.h"

namespace platform::local {

LocalAnalyticsClient::LocalAnalyticsClient(engine::World& world, EventLogFile& file)
    : world_(&world), file_(&file), instance_id_(NewInstanceId()) {}

void LocalAnalyticsClient::CheckDependencies(
    std::function<void(engine::AnalyticsStatus status)> done) {
  world_->Post([done = std::move(done)] {
    if (done)
      done(engine::AnalyticsStatus::kAvailable);
  });
}

void LocalAnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
  // A repeated name overwrites its value in place, so each property appears once and keeps the
  // position of its first setting.
  auto it = std::find_if(user_properties_.begin(), user_properties_.end(),
                         [&](const auto& p) { return p.first == name; });
  if (it != user_properties_.end())
    it->second = value;
  else
    user_properties_.emplace_back(name, value);
}

void LocalAnalyticsClient::LogEvent(const std::string& name,
                                    const std::vector<engine::EventParameter>& parameters) {
  if (!collection_enabled_)
    return;
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();
  if (!user_properties_.empty()) {
    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    for (const auto& [key, value] : user_properties_)
      properties[key] = value;
    extra["user_properties"] = std::move(properties);
  }
  file_->Append("analytics", name, parameters, extra);
}

void LocalAnalyticsClient::ResetData() {
  file_->SetUserId({});
  user_properties_.clear();
  instance_id_ = NewInstanceId();
}

void LocalAnalyticsClient::GetInstanceId(std::function<void(const std::string& instance_id)> done) {
  // The identifier is copied now, so a ResetData before the callback runs does not change this
  // answer.
  world_->Post([done = std::move(done), id = instance_id_] {
    if (done)
      done(id);
  });
}

std::string LocalAnalyticsClient::NewInstanceId() {
  std::random_device device;
  const unsigned long long bits =
      (static_cast<unsigned long long>(device()) << 32) | static_cast<unsigned long long>(device());
  // Sixteen hex digits and the terminator. Zero padding fixes the length: 0x2a becomes
  // 000000000000002a.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", bits);
  return text;
}

}  // namespace platform::local
