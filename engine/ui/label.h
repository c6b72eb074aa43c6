// An interface text. With rich text on, the size and colour tags in `text` style its runs.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Label final : public Graphic {
  ENGINE_CLASS(Label, Graphic)
 public:
  enum class Align { kLeft, kCenter, kRight };

  std::string text;
  float font_size = 40;  // canvas units
  Align align = Align::kCenter;
  bool rich_text = true;

  Label() = default;
  Label(const Label& other) = default;
  Label& operator=(const Label& other) = default;
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
