// The seven recording fakes of a headless world, set as its clients for as long as this lives.
// Every call the game makes to an outside service lands in the world's journal as a service
// entry, in order with the log lines; tests and scripted harnesses set each fake's state and
// deliver its callbacks by service name. Create it after the world and destroy it before.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/fake_ad_client.h"
#include "platform/headless/fake_analytics_client.h"
#include "platform/headless/fake_app_events_client.h"
#include "platform/headless/fake_game_services_client.h"
#include "platform/headless/fake_notification_client.h"
#include "platform/headless/fake_share_client.h"
#include "platform/headless/fake_vibrator.h"

namespace platform::headless {

class FakeClients {
 public:
  explicit FakeClients(engine::World& world);
  // Puts the world's null clients back in place of these.
  ~FakeClients();
  FakeClients(const FakeClients&) = delete;
  FakeClients& operator=(const FakeClients&) = delete;

  FakeAdClient& ads() { return ads_; }
  FakeGameServicesClient& games() { return games_; }
  FakeAnalyticsClient& analytics() { return analytics_; }
  FakeAppEventsClient& app_events() { return app_events_; }
  FakeShareClient& share() { return share_; }
  FakeNotificationClient& notifications() { return notifications_; }
  FakeVibrator& vibrator() { return vibrator_; }

  // "ads", "games", "analytics", "appevents", "share", "notifications", "vibrator"; null for any
  // other name.
  FakeService* Find(std::string_view service);
  const FakeService* Find(std::string_view service) const;
  // As the fakes' own SetState and Deliver, with an error text for an unknown service.
  std::string SetState(std::string_view service,
                       const std::map<std::string, engine::Value>& changes);
  std::string CheckChanges(std::string_view service,
                           const std::map<std::string, engine::Value>& changes) const;
  std::string Deliver(std::string_view service, std::string_view callback,
                      const engine::ValueList& args = {}, std::string_view object = {});

 private:
  engine::World* world_;
  FakeAdClient ads_;
  FakeGameServicesClient games_;
  FakeAnalyticsClient analytics_;
  FakeAppEventsClient app_events_;
  FakeShareClient share_;
  FakeNotificationClient notifications_;
  FakeVibrator vibrator_;
};

}  // namespace platform::headless
