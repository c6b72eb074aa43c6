/*
 * Owns the seven fakes, puts them in place as the world's clients and routes state changes and
 * deliveries to them by service name. The world is given the addresses of members of this object,
 * so the destructor has to withdraw them while the world still exists.
 */
#include "platform/headless/fake_clients.h"

#include <utility>

#include "engine/core/world.h"

namespace platform::headless {

FakeClients::FakeClients(engine::World& world)
    : world_(&world),
      ads_(world),
      games_(world),
      analytics_(world),
      app_events_(world),
      share_(world),
      notifications_(world),
      vibrator_(world) {
  engine::Clients& clients = world.clients();
  clients.SetAds(&ads_);
  clients.SetGames(&games_);
  clients.SetAnalytics(&analytics_);
  clients.SetAppEvents(&app_events_);
  clients.SetShare(&share_);
  clients.SetNotifications(&notifications_);
  clients.SetVibrator(&vibrator_);
}

// The body runs before the members are destroyed, so the clients are swapped out while the fakes
// still exist.
FakeClients::~FakeClients() {
  // Only the ones still ours: the platform may have put others in place since.
  engine::Clients& clients = world_->clients();
  // Compared by address, which tells this object's fake from any other client, even another
  // FakeAdClient.
  if (&clients.ads() == &ads_)
    clients.SetAds(nullptr);
  if (&clients.games() == &games_)
    clients.SetGames(nullptr);
  if (&clients.analytics() == &analytics_)
    clients.SetAnalytics(nullptr);
  if (&clients.app_events() == &app_events_)
    clients.SetAppEvents(nullptr);
  if (&clients.share() == &share_)
    clients.SetShare(nullptr);
  if (&clients.notifications() == &notifications_)
    clients.SetNotifications(nullptr);
  if (&clients.vibrator() == &vibrator_)
    clients.SetVibrator(nullptr);
}

FakeService* FakeClients::Find(std::string_view service) {
  // std::as_const selects the const overload; without it this function would call itself without
  // end. Casting the const away again is allowed because this object is not const here.
  return const_cast<FakeService*>(std::as_const(*this).Find(service));
}

const FakeService* FakeClients::Find(std::string_view service) const {
  // The names must match exactly: "ads" is found, "Ads" gives null.
  for (const FakeService* fake : std::initializer_list<const FakeService*>{
           &ads_, &games_, &analytics_, &app_events_, &share_, &notifications_, &vibrator_}) {
    if (fake->name() == service)
      return fake;
  }
  return nullptr;
}

std::string FakeClients::SetState(std::string_view service,
                                  const std::map<std::string, engine::Value>& changes) {
  FakeService* fake = Find(service);
  // An unknown name ends here, so a call for "ad" returns an error quoting "ad" and touches no
  // fake.
  return fake ? fake->SetState(changes) : "unknown service \"" + std::string(service) + "\"";
}

std::string FakeClients::CheckChanges(std::string_view service,
                                      const std::map<std::string, engine::Value>& changes) const {
  const FakeService* fake = Find(service);
  // Goes through the const Find, so a check has only const access to the fake.
  return fake ? fake->CheckChanges(changes) : "unknown service \"" + std::string(service) + "\"";
}

std::string FakeClients::Deliver(std::string_view service, std::string_view callback,
                                 const engine::ValueList& args, std::string_view object) {
  FakeService* fake = Find(service);
  return fake ? fake->Deliver(callback, args, object)
              : "unknown service \"" + std::string(service) + "\"";
}

}  // namespace platform::headless
