/*
 * Start copies the screen size into the fields and Interpolation turns it into one uniform scale;
 * run on the initial zeros, its ratio would be 0 / 0.
 */
#include "language_sound/set_wight.h"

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
  // A 1080 by 2160 screen has ratio 2, giving -0.5 * -0.277 + 0.8, about 0.94.
  const float scale = (ratio - 2.5f) * -0.2770083f + 0.8f;
  node().SetLocalScale({scale, scale, 1});
}

}  // namespace starbore
