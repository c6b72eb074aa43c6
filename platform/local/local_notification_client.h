// The desktop's notification scheduler: reminders.json in the data folder keeps each scheduled
// notification (identifier, channel, due time, status, texts) across launches, and while the
// game runs a reminder whose time has come is marked delivered and shown through the sink the
// desktop gives (the freedesktop notification service). Nothing runs while the game is closed,
// so a reminder due meanwhile stays scheduled until the game runs again.
//
// File format, rewritten whole (new file, flush, rename) at every change:
//
//   {"next_id": 3,
//    "channels": [{"id": "channel_id", "name": ..., "description": ..., "importance": 4}],
//    "reminders": [{"id": 1, "channel": "channel_id", "due": "2025-03-11T10:00:00",
//                   "status": "scheduled", "title": ..., "text": ..., "small_icon": ...,
//                   "large_icon": ...}]}
//
// A damaged file is one log line and set aside as `reminders.json.damaged`; the last good copy
// (`reminders.json.bak`) is taken instead when it reads, else the schedule starts empty.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clients/notification_client.h"
#include "engine/prefs/atomic_text_file.h"

namespace platform::local {

class LocalNotificationClient final : public engine::NotificationClient {
 public:
  static constexpr const char* kFileName = "reminders.json";

  using LogLine = std::function<void(std::string_view line)>;
  // Shows a delivered notification to the player.
  using Sink = std::function<void(const engine::Notification& notification)>;

  LocalNotificationClient(const std::filesystem::path& data_folder, LogLine log, Sink sink);

  void RegisterChannel(const engine::NotificationChannel& channel) override;
  engine::NotificationStatus Status(int id) const override;
  int Schedule(const engine::Notification& notification, const std::string& channel_id) override;
  // An identifier that is not scheduled is left alone.
  void Update(int id, const engine::Notification& notification,
              const std::string& channel_id) override;
  void Cancel(int id) override;

  // Delivers every scheduled reminder due at `now` (local time), oldest first. Cheap when none
  // is due: the desktop calls it every frame.
  void DeliverDue(const engine::DateTime& now);

 private:
  struct Reminder {
    int id = 0;
    std::string channel;
    engine::Notification notification;
    std::int64_t due_seconds = 0;  // of the local calendar, as DateTime::ToSeconds
    bool delivered = false;
  };

  void Load();
  bool Parse(const std::string& text);
  void Save();
  void NoteNextDue();
  Reminder* Find(int id);
  const Reminder* Find(int id) const;

  engine::AtomicTextFile file_;
  LogLine log_;
  Sink sink_;
  int next_id_ = 1;
  std::vector<engine::NotificationChannel> channels_;
  std::vector<Reminder> reminders_;
  // The earliest due time of a scheduled reminder, so a frame with none due compares one number.
  std::int64_t next_due_seconds_ = 0;
  bool any_scheduled_ = false;
  bool save_failing_ = false;
};

}  // namespace platform::local
