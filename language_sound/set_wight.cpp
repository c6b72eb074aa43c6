#include "language_sound/set_wight.h"

#include <algorithm>

#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(SetWight)
void SetWight::Bind(engine::ClassBinder<SetWight>& bind) {
  bind.Field("width", &SetWight::width)
      .Field("height", &SetWight::height)
      .Method("Interpolation", &SetWight::Interpolation);
}

void SetWight::Start() {
  width = static_cast<float>(world().screen().width());
  height = static_cast<float>(world().screen().height());
  Interpolation();
}

void SetWight::Interpolation() {
  const float ratio = height / width;
  // Never above 1: a screen squatter than 16:9 portrait already fits the design by its height,
  // and growing the element there would push it off the screen.
  const float scale = std::min(1.0f, (ratio - 2.5f) * -0.2770083f + 0.8f);
  node().SetLocalScale({scale, scale, 1});
}

}  // namespace starbore
