// The analytics service: named events with typed parameters, a per-install user identifier, user
// properties and the session timeout.
//
// Callbacks: every callback runs on the main thread, in the posted-callback step of a later frame
// (the client hands it to World::Post), never inside the call that passed it. An empty callback
// is skipped. Event logging reports no outcome.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/clients/event_parameter.h"

namespace engine {

enum class AnalyticsStatus { kUnavailable, kAvailable };

// The service's predefined event, parameter and user-property names; a client whose service
// spells them differently translates them.
struct AnalyticsNames {
  static constexpr const char* kLogin = "login";
  static constexpr const char* kPostScore = "post_score";
  static constexpr const char* kJoinGroup = "join_group";
  static constexpr const char* kLevelUp = "level_up";
  static constexpr const char* kScore = "score";
  static constexpr const char* kGroupId = "group_id";
  static constexpr const char* kLevel = "level";
  static constexpr const char* kCharacter = "character";
  static constexpr const char* kSignUpMethod = "sign_up_method";
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  // Checks (and where it can, repairs) what the client needs; `done` gets the outcome.
  virtual void CheckDependencies(std::function<void(AnalyticsStatus status)> done) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& user_id) = 0;
  virtual void SetSessionTimeout(std::chrono::seconds timeout) = 0;
  // Parameters keep the game's order; an event may have none.
  virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
  // Forgets this install's analytics data.
  virtual void ResetData() = 0;
  virtual void GetInstanceId(std::function<void(const std::string& instance_id)> done) = 0;
};

}  // namespace engine
