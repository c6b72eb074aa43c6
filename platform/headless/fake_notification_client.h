// A recording notification scheduler for tests and headless runs: it keeps a table of identifiers
// and their statuses that the test can set, hands out identifiers from a counter, and lets the
// test mark a notification delivered. See docs/service_fakes.md.
#pragma once

#include <map>
#include <string>

#include "engine/clients/notification_client.h"
#include "platform/headless/fake_service.h"

namespace platform::headless {

class FakeNotificationClient final : public engine::NotificationClient, public FakeService {
 public:
  explicit FakeNotificationClient(engine::World& world);

  void RegisterChannel(const engine::NotificationChannel& channel) override;
  engine::NotificationStatus Status(int id) const override;
  int Schedule(const engine::Notification& notification, const std::string& channel_id) override;
  void Update(int id, const engine::Notification& notification,
              const std::string& channel_id) override;
  void Cancel(int id) override;

 private:
  std::string CheckState(std::string_view name, const engine::Value& value) const override;
  // The status name in the table ("scheduled", "delivered"), or empty when the id is not there.
  std::string TableStatus(int id) const;
  void SetTableStatus(int id, const std::string& status);

  // The path of the object that scheduled each notification, by id.
  std::map<int, std::string> scheduled_by_;
};

}  // namespace platform::headless
