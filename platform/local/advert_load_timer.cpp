#include "platform/local/advert_load_timer.h"

#include "engine/core/world.h"

namespace platform::local {

ENGINE_DEFINE_CLASS(AdvertLoadTimer)
void AdvertLoadTimer::Bind(engine::ClassBinder<AdvertLoadTimer>&) {}

void AdvertLoadTimer::After(double seconds, std::function<void()> answer) {
  waiting_.push_back({world().time().realtime_since_startup() + seconds, std::move(answer)});
}

void AdvertLoadTimer::Update() {
  const double now = world().time().realtime_since_startup();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->due <= now) {
      // Posted, so the answer runs where every client's events run: the next frame's callbacks.
      world().Post(std::move(it->answer));
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::local
