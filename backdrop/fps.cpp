#include "backdrop/fps.h"

#include <cstdio>

#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(FPS)
void FPS::Bind(engine::ClassBinder<FPS>& bind) {
  bind.Field("FpsT", &FPS::FpsT)
      .Field("UpdateInterval", &FPS::UpdateInterval)
      .Field("lastInterval", &FPS::lastInterval)
      .Field("frames", &FPS::frames)
      .Field("fps", &FPS::fps);
}

void FPS::Start() {
  lastInterval = world().time().realtime_since_startup();
  frames = 0;
}

void FPS::Update() {
  ++frames;
  const double now = world().time().realtime_since_startup();
  // Also past the last measurement: an interval of 0 or below would otherwise divide by no time.
  if (now > lastInterval + UpdateInterval && now > lastInterval) {
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
  }
  if (!FpsT)
    return;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(fps));
  // Assigned in place: the label keeps its text's storage from frame to frame.
  FpsT->text.assign(text);
}

}  // namespace starbore
