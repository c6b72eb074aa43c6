#include "scenes/art/interface_icons.h"

#include <cmath>

#include "scenes/art/canvas.h"

namespace starbore::art {
namespace {

constexpr int kSize = 128;  // pixels; the button shows it at about this size on a phone
constexpr engine::Color kInk{1, 1, 1, 1};
constexpr float kStroke = 0.07f;  // uv units

// The speaker: a box and a cone opening to the right, filled with strokes.
void Speaker(Canvas& canvas) {
  for (float v = 0.40f; v <= 0.60f; v += 0.02f)
    canvas.Line(0.16f, v, 0.30f, v, kStroke, kInk);
  for (float t = 0; t <= 1.0f; t += 0.05f) {
    const float half = 0.1f + 0.2f * t;
    const float u = 0.30f + 0.22f * t;
    canvas.Line(u, 0.5f - half, u, 0.5f + half, kStroke * 0.8f, kInk);
  }
}

// An arc about the speaker's mouth, `radius` uv units out, spanning +-45 degrees.
void Wave(Canvas& canvas, float radius) {
  constexpr int kSteps = 12;
  for (int i = 0; i < kSteps; ++i) {
    const float a0 = -0.785f + 1.571f * static_cast<float>(i) / kSteps;
    const float a1 = -0.785f + 1.571f * static_cast<float>(i + 1) / kSteps;
    canvas.Line(0.50f + radius * std::cos(a0), 0.5f + radius * std::sin(a0),
                0.50f + radius * std::cos(a1), 0.5f + radius * std::sin(a1), kStroke * 0.8f, kInk);
  }
}

}  // namespace

std::vector<engine::TextureImage> InterfaceIcons() {
  Canvas on(kSize, kSize, {1, 1, 1, 0});
  Speaker(on);
  Wave(on, 0.16f);
  Wave(on, 0.30f);
  Canvas off(kSize, kSize, {1, 1, 1, 0});
  Speaker(off);
  off.Line(0.62f, 0.36f, 0.86f, 0.64f, kStroke, kInk);
  off.Line(0.62f, 0.64f, 0.86f, 0.36f, kStroke, kInk);
  std::vector<engine::TextureImage> icons;
  icons.push_back(on.ToImage(kSoundOnIcon));
  icons.push_back(off.ToImage(kSoundOffIcon));
  return icons;
}

}  // namespace starbore::art
