// The analytics service's start: checks that the client can run, then switches collection on and
// gives it this install's user identifier ("idPlayer", made at the first start from the local
// date and time) and its session settings. Also the analytics operations a control may call.
#pragma once

#include <functional>
#include <string>

#include "engine/clients/analytics_client.h"
#include "engine/core/class_binder.h"

namespace starbore {

class Analytics final : public engine::Behaviour {
  ENGINE_CLASS(Analytics, engine::Behaviour)
 public:
  // The sign-up-method user property sent at every initialisation; a build setting.
  std::string signUpMethod;

  void AnalyticsLogin();
  void AnalyticsProgress();
  void AnalyticsScore();
  void AnalyticsGroupJoin();
  void AnalyticsLevelUp();
  void ResetAnalyticsData();
  // The client's instance identifier of this install, handed to `done` on the main thread as
  // the client gives it; nothing runs once this object is gone.
  void DisplayAnalyticsInstanceId(std::function<void(const std::string& id)> done);

  void Start() override;

 protected:
  bool firebaseInitialized = false;

 private:
  void OnDependenciesChecked(engine::AnalyticsStatus status);
  void InitializeFirebase();

  engine::AnalyticsStatus dependencyStatus = engine::AnalyticsStatus::kUnavailable;
};

}  // namespace starbore
