// The outside service clients the game talks to, held by the World. The platform sets the ones it
// has and keeps them alive as long as the world; any it leaves unset, or sets to null, is a null
// object, so a missing client never crashes the game.
#pragma once

#include <memory>

#include "engine/clients/ad_client.h"
#include "engine/clients/analytics_client.h"
#include "engine/clients/app_events_client.h"
#include "engine/clients/game_services_client.h"
#include "engine/clients/notification_client.h"
#include "engine/clients/share_client.h"
#include "engine/clients/vibrator.h"

namespace engine {

struct NullClients;

class Clients {
 public:
  Clients();
  ~Clients();
  Clients(const Clients&) = delete;
  Clients& operator=(const Clients&) = delete;

  AdClient& ads() const { return *ads_; }
  GameServicesClient& games() const { return *games_; }
  AnalyticsClient& analytics() const { return *analytics_; }
  AppEventsClient& app_events() const { return *app_events_; }
  ShareClient& share() const { return *share_; }
  NotificationClient& notifications() const { return *notifications_; }
  Vibrator& vibrator() const { return *vibrator_; }

  // Null puts the null object back.
  void SetAds(AdClient* client);
  void SetGames(GameServicesClient* client);
  void SetAnalytics(AnalyticsClient* client);
  void SetAppEvents(AppEventsClient* client);
  void SetShare(ShareClient* client);
  void SetNotifications(NotificationClient* client);
  void SetVibrator(Vibrator* vibrator);

 private:
  std::unique_ptr<NullClients> null_;
  AdClient* ads_;
  GameServicesClient* games_;
  AnalyticsClient* analytics_;
  AppEventsClient* app_events_;
  ShareClient* share_;
  NotificationClient* notifications_;
  Vibrator* vibrator_;
};

}  // namespace engine
