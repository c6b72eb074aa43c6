/*
 * Schedules two reminders each time the object starts on Android or the desktop. goAndroid
 * registers the channel first, because Remind schedules under its id, and then calls Remind once
 * for each reminder. The scheduler's id for each is kept in the preferences, which is how a later
 * launch finds the same reminder again.
 */
#include "services/push.h"

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/langs.h"

namespace starbore {
namespace {

// Rows of Langs::Lang.
constexpr int kTitleRow = 11;
constexpr int kBonusRow = 10;
constexpr int kCheckpointsRow = 14;

}  // namespace

ENGINE_DEFINE_CLASS(Push)
void Push::Bind(engine::ClassBinder<Push>& bind) {
  bind.Field("idPush", &Push::idPush)
      .Field("identifier", &Push::identifier)
      .Method("goAndroid", &Push::goAndroid);
}

void Push::Start() {
  const engine::RuntimePlatform platform = world().application().platform();
  if (platform == engine::RuntimePlatform::kAndroid ||
      platform == engine::RuntimePlatform::kDesktop) {
    goAndroid();
  }
}

// Has no platform check of its own; Start makes it, so a direct call through the binder runs on
// any platform.
void Push::goAndroid() {
  engine::NotificationChannel channel;
  channel.id = idPush;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = engine::NotificationImportance::kHigh;
  channel.lock_screen_visibility = engine::LockScreenVisibility::kPrivate;
  world().clients().notifications().RegisterChannel(channel);
  Remind("idPush_0", kBonusRow, 22);
  Remind("idPush_1", kCheckpointsRow, 48);
}

void Push::Remind(const char* key, int text_row, int hours) {
  engine::World& game = world();
  engine::PreferenceStore& prefs = game.prefs();
  engine::NotificationClient& scheduler = game.clients().notifications();
  engine::Notification reminder;
  reminder.title = Langs::Lang(prefs, kTitleRow);
  reminder.text = Langs::Lang(prefs, text_row);
  reminder.small_icon = "icon_0";
  reminder.large_icon = "icon_0";
  // Counted from now, so every start pushes the reminder back: 22 hours are 79200 seconds.
  reminder.fire_time = game.Now().PlusSeconds(hours * 3600.0);

  identifier = prefs.GetInt(key);
  // A pending reminder is changed in place and keeps its id. A delivered one is cancelled before
  // its successor is scheduled, and any other status just schedules a new one.
  switch (scheduler.Status(identifier)) {
    case engine::NotificationStatus::kScheduled:
      scheduler.Update(identifier, reminder, idPush);
      break;
    case engine::NotificationStatus::kDelivered:
      scheduler.Cancel(identifier);
      identifier = scheduler.Schedule(reminder, idPush);
      break;
    default:
      identifier = scheduler.Schedule(reminder, idPush);
      break;
  }
  // Schedule returns a new id, so it has to be saved, or the next start could not find this
  // reminder and would add a second one.
  prefs.SetInt(key, identifier);
}

}  // namespace starbore
