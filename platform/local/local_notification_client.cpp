/*
 * Keeps the reminder schedule in memory and mirrors it to a file in the data folder. Construction
 * loads the file, falling back to its last good copy and then to an empty schedule. Each change to
 * channels or reminders ends in Save, which rewrites the whole file and refreshes the earliest due
 * time. DeliverDue has to be called with the current time for anything to be shown: it compares
 * against that cached time first, then marks, saves and hands over what is due. Delivered
 * reminders stay in the list, so Status can still report them until they are cancelled.
 */
#include "platform/local/local_notification_client.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

namespace platform::local {
namespace {

using Json = nlohmann::ordered_json;

// A schedule is a few hundred bytes; anything far bigger is not one.
constexpr std::size_t kMaxFileBytes = 1 << 20;

Json ChannelJson(const engine::NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", static_cast<int>(c.importance)},
          {"can_bypass_do_not_disturb", c.can_bypass_do_not_disturb},
          {"can_show_badge", c.can_show_badge},
          {"enable_lights", c.enable_lights},
          {"enable_vibration", c.enable_vibration},
          {"vibration_pattern_ms", c.vibration_pattern_ms},
          {"lock_screen_visibility", static_cast<int>(c.lock_screen_visibility)}};
}

// Only the id is required. Without it `at` throws, which Parse catches and treats as a damaged
// file; other absent fields take the defaults given here.
engine::NotificationChannel ChannelFrom(const Json& j) {
  engine::NotificationChannel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.value("name", "");
  c.description = j.value("description", "");
  c.importance = static_cast<engine::NotificationImportance>(j.value("importance", 3));
  c.can_bypass_do_not_disturb = j.value("can_bypass_do_not_disturb", false);
  c.can_show_badge = j.value("can_show_badge", false);
  c.enable_lights = j.value("enable_lights", false);
  c.enable_vibration = j.value("enable_vibration", false);
  c.vibration_pattern_ms = j.value("vibration_pattern_ms", std::vector<std::int64_t>{});
  c.lock_screen_visibility =
      static_cast<engine::LockScreenVisibility>(j.value("lock_screen_visibility", 0));
  return c;
}

}  // namespace

LocalNotificationClient::LocalNotificationClient(const std::filesystem::path& data_folder,
                                                 LogLine log, Sink sink)
    : file_(data_folder / kFileName), log_(std::move(log)), sink_(std::move(sink)) {
  // Runs last because it reads through `file_` and may report through `log_`.
  Load();
}

void LocalNotificationClient::Load() {
  using engine::PreferenceFile;
  const PreferenceFile::ReadResult current =
      file_.Read(PreferenceFile::Copy::kCurrent, kMaxFileBytes);
  // No file is the normal first start, so nothing is logged and the last good copy is not
  // consulted.
  if (current.status == PreferenceFile::ReadStatus::kMissing)
    return;
  if (current.status == PreferenceFile::ReadStatus::kOk && Parse(current.text))
    return;
  std::string line = "Reminders: " + std::string(file_.Name());
  if (current.status == PreferenceFile::ReadStatus::kUnreachable) {
    // Nothing was read, so nothing is damaged or set aside: the folder itself is in the way.
    line += " cannot be read (" + current.error + ")";
  } else {
    line += " is damaged";
    if (!current.error.empty())
      line += " (" + current.error + ")";
    // Keeps the damaged text under another name, since the next Save writes this file again.
    const PreferenceFile::SetAsideResult aside = file_.SetAside(PreferenceFile::Copy::kCurrent);
    line += aside.error.empty() ? "; kept as " + aside.kept_as
                                : "; it could not be set aside (" + aside.error + ")";
  }
  const PreferenceFile::ReadResult last_good =
      file_.Read(PreferenceFile::Copy::kLastGood, kMaxFileBytes);
  // The recovered schedule is not written back here; that waits for the next change.
  if (last_good.status == PreferenceFile::ReadStatus::kOk && Parse(last_good.text)) {
    line += "; the last good copy is used";
  } else {
    reminders_.clear();
    channels_.clear();
    next_id_ = 1;
    NoteNextDue();
    line += "; the schedule starts empty";
  }
  log_(line);
}

bool LocalNotificationClient::Parse(const std::string& text) {
  // With exceptions turned off, malformed text comes back as a discarded value, tested on the next
  // line.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object())
    return false;
  try {
    // Everything is built in locals and moved into the members only after the whole text has been
    // accepted, so a refused file leaves the current schedule untouched.
    std::vector<engine::NotificationChannel> channels;
    for (const Json& c : root.value("channels", Json::array()))
      channels.push_back(ChannelFrom(c));
    std::vector<Reminder> reminders;
    // Used to keep new identifiers clear of loaded ones: ids 4 and 7 with a stored next_id of 5
    // give max(5, 8) = 8.
    int highest = 0;
    for (const Json& r : root.at("reminders")) {
      Reminder reminder;
      reminder.id = r.at("id").get<int>();
      const std::optional<engine::DateTime> due =
          engine::DateTime::ParseIso(r.at("due").get<std::string>());
      const std::string status = r.at("status").get<std::string>();
      // One bad reminder refuses the whole file, which sends Load to the last good copy instead of
      // silently losing an entry.
      if (reminder.id <= 0 || !due || (status != "scheduled" && status != "delivered"))
        return false;
      reminder.channel = r.value("channel", "");
      reminder.notification = {r.value("title", ""), r.value("text", ""), r.value("small_icon", ""),
                               r.value("large_icon", ""), *due};
      reminder.due_seconds = due->ToSeconds();
      reminder.delivered = status == "delivered";
      highest = std::max(highest, reminder.id);
      reminders.push_back(std::move(reminder));
    }
    // Never hands out an identifier again, even when the counter was edited below one in use.
    next_id_ = std::max(root.value("next_id", 1), highest + 1);
    channels_ = std::move(channels);
    reminders_ = std::move(reminders);
    NoteNextDue();
  } catch (const Json::exception&) {
    return false;
  }
  return true;
}

void LocalNotificationClient::Save() {
  Json channels = Json::array();
  for (const engine::NotificationChannel& c : channels_)
    channels.push_back(ChannelJson(c));
  Json reminders = Json::array();
  // Done here because every method that changes the schedule saves it, so none of them can leave
  // the cached due time stale.
  NoteNextDue();
  for (const Reminder& r : reminders_) {
    reminders.push_back({{"id", r.id},
                         {"channel", r.channel},
                         {"due", r.notification.fire_time.ToIso()},
                         {"status", r.delivered ? "delivered" : "scheduled"},
                         {"title", r.notification.title},
                         {"text", r.notification.text},
                         {"small_icon", r.notification.small_icon},
                         {"large_icon", r.notification.large_icon}});
  }
  const Json root = {{"next_id", next_id_}, {"channels", channels}, {"reminders", reminders}};
  // Invalid UTF-8 in a title or text is replaced; the default handling would throw and nothing
  // would be saved.
  const std::string error =
      file_.Save(root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n").error;
  // Only the first of a run of failures is logged; a successful save lets the next failure be
  // logged again.
  if (error.empty()) {
    save_failing_ = false;
  } else if (!save_failing_) {
    // The schedule still holds for this session; a later save may land.
    save_failing_ = true;
    log_("Reminders: cannot save " + std::string(file_.Name()) + ": " + error);
  }
}

// Finds the earliest undelivered time: 500 and 300 scheduled with 100 delivered gives 300.
// `next_due_seconds_` means something only while `any_scheduled_` is true.
void LocalNotificationClient::NoteNextDue() {
  any_scheduled_ = false;
  for (const Reminder& r : reminders_) {
    if (!r.delivered && (!any_scheduled_ || r.due_seconds < next_due_seconds_)) {
      next_due_seconds_ = r.due_seconds;
      any_scheduled_ = true;
    }
  }
}

// The pointer is good only until a reminder is added or removed, as either can move the elements.
LocalNotificationClient::Reminder* LocalNotificationClient::Find(int id) {
  auto it = std::find_if(reminders_.begin(), reminders_.end(),
                         [id](const Reminder& r) { return r.id == id; });
  return it == reminders_.end() ? nullptr : &*it;
}

const LocalNotificationClient::Reminder* LocalNotificationClient::Find(int id) const {
  // Shares the search above, which changes nothing; the result is const again on return.
  return const_cast<LocalNotificationClient*>(this)->Find(id);
}

void LocalNotificationClient::RegisterChannel(const engine::NotificationChannel& channel) {
  // Registering a known id replaces that channel in place, so ids stay unique in the list.
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const engine::NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
  Save();
}

engine::NotificationStatus LocalNotificationClient::Status(int id) const {
  const Reminder* r = Find(id);
  if (!r)
    return engine::NotificationStatus::kUnknown;
  return r->delivered ? engine::NotificationStatus::kDelivered
                      : engine::NotificationStatus::kScheduled;
}

int LocalNotificationClient::Schedule(const engine::Notification& notification,
                                      const std::string& channel_id) {
  Reminder reminder;
  // The counter only moves forward here, so the id of a cancelled reminder is not given to a new
  // one.
  reminder.id = next_id_++;
  reminder.channel = channel_id;
  reminder.notification = notification;
  reminder.due_seconds = notification.fire_time.ToSeconds();
  reminders_.push_back(std::move(reminder));
  Save();
  return reminders_.back().id;
}

void LocalNotificationClient::Update(int id, const engine::Notification& notification,
                                     const std::string& channel_id) {
  Reminder* r = Find(id);
  // An unknown id or a delivered reminder is left alone, so an update cannot bring a delivered one
  // back.
  if (!r || r->delivered)
    return;
  r->channel = channel_id;
  r->notification = notification;
  r->due_seconds = notification.fire_time.ToSeconds();
  Save();
}

void LocalNotificationClient::Cancel(int id) {
  // Removes delivered reminders as well as scheduled ones; an unknown id costs no file write.
  const auto removed = std::erase_if(reminders_, [id](const Reminder& r) { return r.id == id; });
  if (removed > 0)
    Save();
}

void LocalNotificationClient::DeliverDue(const engine::DateTime& now) {
  if (!any_scheduled_)
    return;
  const std::int64_t now_seconds = now.ToSeconds();
  // With the next due time at 300, a call at 299 stops here and one at 300 goes on, so frequent
  // calls stay cheap.
  if (now_seconds < next_due_seconds_)
    return;
  // These point into `reminders_`, so the list must keep its size until the last sink call below
  // returns.
  std::vector<Reminder*> due;
  for (Reminder& r : reminders_) {
    if (!r.delivered && r.due_seconds <= now_seconds)
      due.push_back(&r);
  }
  // Overdue reminders go out oldest first, and the stable sort keeps equal times in list order: A
  // at 300, B at 200 and C at 300 go out as B, A, C.
  std::stable_sort(due.begin(), due.end(), [](const Reminder* a, const Reminder* b) {
    return a->due_seconds < b->due_seconds;
  });
  // Marked and saved before the sink sees them, so a stop partway through the hand-over does not
  // repeat reminders already saved as delivered. Without a sink they still count as delivered.
  for (Reminder* r : due)
    r->delivered = true;
  Save();
  for (const Reminder* r : due) {
    if (sink_)
      sink_(r->notification);
  }
}

}  // namespace platform::local
