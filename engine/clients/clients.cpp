/*
 * Every pointer starts at a null object inside the NullClients owned here; a setter swaps in the
 * platform's client, or goes back to that object on null. The pointers are thus never null, and
 * the accessors dereference them unchecked.
 */
#include "engine/clients/clients.h"

#include "engine/clients/null_clients.h"

namespace engine {

// null_ must stay declared before the pointers, since members initialise in declaration order.
Clients::Clients()
    : null_(std::make_unique<NullClients>()),
      ads_(&null_->ads),
      games_(&null_->games),
      analytics_(&null_->analytics),
      app_events_(&null_->app_events),
      share_(&null_->share),
      notifications_(&null_->notifications),
      vibrator_(&null_->vibrator) {}

// Defined here because deleting NullClients needs its full type, which the header only
// forward-declares.
Clients::~Clients() = default;

void Clients::SetAds(AdClient* client) {
  ads_ = client ? client : &null_->ads;
}

void Clients::SetGames(GameServicesClient* client) {
  games_ = client ? client : &null_->games;
}

void Clients::SetAnalytics(AnalyticsClient* client) {
  analytics_ = client ? client : &null_->analytics;
}

void Clients::SetAppEvents(AppEventsClient* client) {
  app_events_ = client ? client : &null_->app_events;
}

void Clients::SetShare(ShareClient* client) {
  share_ = client ? client : &null_->share;
}

void Clients::SetNotifications(NotificationClient* client) {
  notifications_ = client ? client : &null_->notifications;
}

void Clients::SetVibrator(Vibrator* vibrator) {
  vibrator_ = vibrator ? vibrator : &null_->vibrator;
}

}  // namespace engine
