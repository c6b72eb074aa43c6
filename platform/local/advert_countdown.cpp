#include "platform/local/advert_countdown.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/label.h"

namespace platform::local {

ENGINE_DEFINE_CLASS(AdvertCountdown)
void AdvertCountdown::Bind(engine::ClassBinder<AdvertCountdown>& bind) {
  bind.Field("seconds_left", &AdvertCountdown::seconds_left)
      .Field("lead", &AdvertCountdown::lead)
      .Field("label", &AdvertCountdown::label)
      .Field("close_control", &AdvertCountdown::close_control);
}

void AdvertCountdown::Update() {
  seconds_left -= world().time().unscaled_delta_time();
  if (seconds_left > 0)
    ShowSeconds();
  else
    Finish();
}

void AdvertCountdown::ShowSeconds() {
  // The text is made again only when the whole second changes.
  const int seconds = static_cast<int>(std::ceil(seconds_left));
  if (seconds == shown_seconds_)
    return;
  shown_seconds_ = seconds;
  if (engine::Label* text = label.get())
    text->SetText(lead + std::to_string(seconds));
}

void AdvertCountdown::Finish() {
  seconds_left = 0;
  if (engine::Label* text = label.get())
    text->object().SetActive(false);
  if (engine::Object* close = close_control.get())
    close->SetActive(true);
  // A switched-off handler is no control: the keyboard's focus moves to the close control.
  SetEnabled(false);
}

}  // namespace platform::local
