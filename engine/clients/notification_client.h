// The device's local-notification scheduler: a channel to post under, and notifications scheduled
// for a local date and time that the game can look up, move, replace or cancel by identifier.
// Every call is synchronous and there are no callbacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/date_time.h"

namespace engine {

// The scheduler's levels, in its own numbering.
enum class NotificationImportance { kNone = 0, kMin = 1, kLow = 2, kDefault = 3, kHigh = 4 };
enum class LockScreenVisibility { kSecret = -1, kPrivate = 0, kPublic = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::kDefault;
  bool can_bypass_do_not_disturb = false;
  bool can_show_badge = false;
  bool enable_lights = false;
  bool enable_vibration = false;
  std::vector<std::int64_t> vibration_pattern_ms;
  LockScreenVisibility lock_screen_visibility = LockScreenVisibility::kPrivate;
};

// Options the game leaves out (repeat, grouping, style, ...) take the scheduler's defaults.
struct Notification {
  std::string title;
  std::string text;
  std::string small_icon;  // icon resource names
  std::string large_icon;
  DateTime fire_time;  // local
};

// kUnknown: never scheduled, cancelled, or an identifier the scheduler does not know;
// kUnavailable: the scheduler cannot tell.
enum class NotificationStatus { kUnknown, kScheduled, kDelivered, kUnavailable };

class NotificationClient {
 public:
  virtual ~NotificationClient() = default;
  // Registering a channel again with the same identifier updates it.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual NotificationStatus Status(int id) const = 0;
  // The new notification's identifier; 0 (never an identifier) when the scheduler refused it.
  virtual int Schedule(const Notification& notification, const std::string& channel_id) = 0;
  // Replaces a scheduled notification and keeps its identifier.
  virtual void Update(int id, const Notification& notification, const std::string& channel_id) = 0;
  virtual void Cancel(int id) = 0;
};

}  // namespace engine
