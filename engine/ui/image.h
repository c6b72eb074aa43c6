// An interface picture; a filled image shows only `fill_amount` of itself (gauges, fades).
#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image final : public Graphic {
  ENGINE_CLASS(Image, Graphic)
 public:
  enum class FillMethod { kNone, kHorizontal, kVertical, kRadial };

  std::shared_ptr<const Sprite> sprite;
  FillMethod fill_method = FillMethod::kNone;
  float fill_amount = 1;  // 0..1

  Image() = default;
  Image(const Image& other) = default;
  Image& operator=(const Image& other) = default;
};

}  // namespace engine
