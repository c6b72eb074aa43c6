#include "platform/headless/fake_notification_client.h"

#include <algorithm>

#include "engine/core/world.h"

namespace platform::headless {
namespace {

// A name's index is the enum value it is cast to, so the order must follow
// engine::NotificationStatus.
constexpr const char* kStatusNames[] = {"unknown", "scheduled", "delivered", "unavailable"};

// Leaves `out` untouched for a name it does not know, which Status relies on to keep its default.
bool ParseStatus(const std::string& name, engine::NotificationStatus& out) {
  for (std::size_t i = 0; i < std::size(kStatusNames); ++i) {
    if (name == kStatusNames[i]) {
      out = static_cast<engine::NotificationStatus>(i);
      return true;
    }
  }
  return false;
}

// Shared by Schedule and Update so that both journal entries list the same fields in the same
// order.
engine::ValueList NotificationArgs(const engine::Notification& n, const std::string& channel_id) {
  return {n.title, n.text, n.small_icon, n.large_icon, n.fire_time.ToIso(), channel_id};
}

}  // namespace

FakeNotificationClient::FakeNotificationClient(engine::World& world)
    : FakeService(world, "notifications",
                  {{"fail", false}, {"next_id", 1}, {"statuses", engine::ValueList{}}}) {
  // The fallback 0 only fixes the argument's kind as int: the argument is required, so Bind
  // refuses a delivery without it and args[0] is there to read.
  AddCallback("notification_delivered", {{"id", 0, "", true}},
              [this](const engine::ValueList& args, std::string_view object) {
                const int id = static_cast<int>(*args[0].As<std::int64_t>());
                if (TableStatus(id) != "scheduled")
                  return "notification " + std::to_string(id) + " is not scheduled";
                auto by = scheduled_by_.find(id);
                // An id that only the test put in the table has no entry in `scheduled_by_`, so it
                // can be delivered only without naming an object.
                if (!object.empty() && (by == scheduled_by_.end() || by->second != object)) {
                  return "notification " + std::to_string(id) + " was not scheduled by \"" +
                         std::string(object) + "\"";
                }
                // The scheduler shows it at its own time; here that is the next frame.
                PostToSelf([this, id] { SetTableStatus(id, "delivered"); });
                return std::string();
              });
}

// Channels reach the journal and nothing else; Schedule does not look up whether its channel was
// registered.
void FakeNotificationClient::RegisterChannel(const engine::NotificationChannel& channel) {
  engine::ValueList pattern(channel.vibration_pattern_ms.begin(),
                            channel.vibration_pattern_ms.end());
  Record("register_channel",
         {channel.id, channel.name, channel.description, static_cast<int>(channel.importance),
          channel.can_bypass_do_not_disturb, channel.can_show_badge, channel.enable_lights,
          channel.enable_vibration, std::move(pattern),
          static_cast<int>(channel.lock_screen_visibility)});
}

engine::NotificationStatus FakeNotificationClient::Status(int id) const {
  Record("status", {id});
  if (Flag("fail"))
    return engine::NotificationStatus::kUnavailable;
  engine::NotificationStatus status = engine::NotificationStatus::kUnknown;
  // An id missing from the table gives an empty name, which ParseStatus refuses, so the answer
  // stays kUnknown.
  ParseStatus(TableStatus(id), status);
  return status;
}

// Returns 0 when told to fail, and draws no id then. With `next_id` at its starting 1, the first
// success returns 1 and leaves 2 for the next.
int FakeNotificationClient::Schedule(const engine::Notification& notification,
                                     const std::string& channel_id) {
  Record("schedule", NotificationArgs(notification, channel_id));
  if (Flag("fail"))
    return 0;
  const int id = static_cast<int>(Int("next_id"));
  Put("next_id", std::int64_t{id} + 1);
  SetTableStatus(id, "scheduled");
  scheduled_by_[id] = Requester();
  return id;
}

void FakeNotificationClient::Update(int id, const engine::Notification& notification,
                                    const std::string& channel_id) {
  engine::ValueList args = NotificationArgs(notification, channel_id);
  args.insert(args.begin(), id);
  Record("update", std::move(args));
}

// The empty status removes the row, so a later Status answers kUnknown and a delivery is refused.
// The `scheduled_by_` entry stays behind without effect, as the callback looks at the table first.
void FakeNotificationClient::Cancel(int id) {
  Record("cancel", {id});
  if (!Flag("fail"))
    SetTableStatus(id, "");
}

std::string FakeNotificationClient::CheckState(std::string_view name,
                                               const engine::Value& value) const {
  if (name != "statuses")
    return {};
  // CheckChanges has already matched the value's kind to the list entry, so the cast cannot give
  // null; an empty list passes.
  for (const engine::Value& entry : *value.As<engine::ValueList>()) {
    const engine::ValueList* f = entry.As<engine::ValueList>();
    engine::NotificationStatus status;
    if (!f || f->size() != 2 || !(*f)[0].Is<std::int64_t>() || !(*f)[1].Is<std::string>() ||
        !ParseStatus(*(*f)[1].As<std::string>(), status)) {
      return "each entry is a list [id: int, status: \"unknown\", \"scheduled\", \"delivered\" or "
             "\"unavailable\"]";
    }
  }
  return {};
}

// The casts go unchecked because CheckState and SetTableStatus let only [int, string] rows in.
std::string FakeNotificationClient::TableStatus(int id) const {
  for (const engine::Value& entry : List("statuses")) {
    const engine::ValueList& f = *entry.As<engine::ValueList>();
    if (*f[0].As<std::int64_t>() == id)
      return *f[1].As<std::string>();
  }
  return {};
}

// Works on a copy of the list: drops the id's row, adds a new one unless `status` is empty, and
// sorts by id. Rows 1 and 3 plus a new 2 become 1, 2, 3, whatever order the calls came in.
void FakeNotificationClient::SetTableStatus(int id, const std::string& status) {
  engine::ValueList table = List("statuses");
  std::erase_if(table, [&](const engine::Value& e) {
    return *(*e.As<engine::ValueList>())[0].As<std::int64_t>() == id;
  });
  if (!status.empty()) {
    table.push_back(engine::ValueList{id, status});
    std::sort(table.begin(), table.end(), [](const engine::Value& a, const engine::Value& b) {
      return *(*a.As<engine::ValueList>())[0].As<std::int64_t>() <
             *(*b.As<engine::ValueList>())[0].As<std::int64_t>();
    });
  }
  Put("statuses", std::move(table));
}

}  // namespace platform::headless
