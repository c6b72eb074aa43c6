// The two reminders: each start of this object registers the notification channel and moves the
// reminders to 22 and 48 hours from now (a delivered one is replaced by a new one), so they only
// appear when the player stays away that long. On Android and on the desktop, which keeps a
// scheduler of its own; elsewhere it does nothing.
#pragma once

#include <string>

#include "engine/core/class_binder.h"

namespace starbore {

class Push final : public engine::Behaviour {
  ENGINE_CLASS(Push, engine::Behaviour)
 public:
  void goAndroid();
  void Start() override;

 private:
  // Schedules, moves or replaces the reminder stored under `key`.
  void Remind(const char* key, int text_row, int hours);

  std::string idPush = "channel_id";
  int identifier = 0;  // the reminder being handled
};

}  // namespace starbore
