// The tuning panel's drawing: the controls of the last immediate-mode pass over everything
// else, on a dark panel as large as they are, in the colours of a developer's tool rather than
// the game's.
#include <algorithm>
#include <cmath>

#include "engine/render/ui_pass.h"
#include "engine/ui/immediate_ui.h"

namespace engine {
namespace {

constexpr Color kPanel{0.02f, 0.03f, 0.08f, 0.78f};
constexpr Color kText{0.92f, 0.95f, 1, 1};
constexpr Color kButton{0.2f, 0.29f, 0.46f, 0.95f};
constexpr Color kTrack{0.32f, 0.37f, 0.48f, 1};
constexpr Color kHandle{0.9f, 0.95f, 1, 1};
constexpr Color kOn{0.3f, 0.75f, 1, 1};
constexpr int kHandleSegments = 16;

}  // namespace

// Lays the text out as one run wrapped to the rect's width and emits a textured quad for each
// visible glyph the atlas finds. Here y grows upwards, while the layout's baselines are measured
// down from the top of the text.
void UiPass::EmitPlainText(const std::string& text, const Rect& rect, float row_height,
                           float pixels, bool centred, Color color) {
  const FontFace* face = fonts_.regular ? fonts_.regular : fonts_.bold;
  if (!face || text.empty())
    return;
  const FontChoice fonts{face, face == fonts_.bold ? 1 : 0, nullptr, 0};
  if (plain_run_.empty())
    plain_run_.emplace_back();
  plain_run_[0].text.assign(text);
  plain_run_[0].size = pixels;
  plain_run_[0].color = color;
  TextSettings settings;
  settings.wrap_width = rect.width;
  settings.align = centred ? TextAlign::kCenter : TextAlign::kLeft;
  layout_.Layout(plain_run_, fonts, settings, block_);
  const float line = block_.lines > 0 ? block_.height / static_cast<float>(block_.lines) : 0;
  const float left = std::round(rect.x);
  // Centres the first line in its row: with a row of 20 and a line of 14, the text starts 3 below
  // the rect's top. Further lines run down from there.
  const float top = std::round(rect.y + rect.height - (row_height - line) * 0.5f);
  for (const PlacedGlyph& g : block_.glyphs) {
    const AtlasGlyph* glyph = atlas_.Find(*g.face, g.face_id, g.glyph, g.pixels);
    if (!glyph || glyph->box.width() <= 0)
      continue;
    const float x = std::round(left + g.x);
    const float baseline = std::round(top - g.baseline);
    const Vec2 top_left{x + glyph->box.x0, baseline - glyph->box.y0};
    const Vec2 bottom_right{x + glyph->box.x1, baseline - glyph->box.y1};
    const Vec2 uv0 = glyph->uv_top_left, uv1 = glyph->uv_bottom_right;
    // The corners go round from bottom left to bottom right, top right and top left; the bottom
    // ones take uv1.y, the glyph's lower edge in the atlas.
    batch_->AddQuad(atlas_texture_, {{top_left.x, bottom_right.y}, {uv0.x, uv1.y}, g.color},
                    {bottom_right, uv1, g.color},
                    {{bottom_right.x, top_left.y}, {uv1.x, uv0.y}, g.color},
                    {top_left, uv0, g.color});
  }
}

void UiPass::EmitImmediate(const ImmediateUi& ui, UiBatch& batch) {
  const auto controls = ui.Controls();
  if (controls.empty())
    return;
  batch_ = &batch;
  pixels_ = 1;
  const ImmediateUiLayout& layout = ui.layout();
  const float margin = 6 * layout.unit;
  // Starts from a real control, because starting from zero would stretch the panel to the origin.
  Vec2 low = controls.front().rect.Min(), high = controls.front().rect.Max();
  for (const Control& control : controls) {
    low = {std::min(low.x, control.rect.x), std::min(low.y, control.rect.y)};
    high = {std::max(high.x, control.rect.Max().x), std::max(high.y, control.rect.Max().y)};
  }
  const Affine none;
  // Emitted before the controls so that it lies behind them. Controls spanning x from 10 to 110
  // with a margin of 6 give a panel that starts at 4 and is 112 wide.
  EmitRounded(
      {low.x - margin, low.y - margin, high.x - low.x + 2 * margin, high.y - low.y + 2 * margin},
      kPanel, none);
  const float text = std::round(layout.row_height * 0.58f);
  const Vec2 solid;
  for (const Control& control : controls) {
    const Rect& r = control.rect;
    switch (control.kind) {
      case ControlKind::kLabel:
        EmitPlainText(control.label, r, layout.row_height, text, false, kText);
        break;
      case ControlKind::kButton:
        EmitRounded(r, kButton, none);
        EmitPlainText(control.label, r, layout.row_height, text, true, kText);
        break;
      case ControlKind::kToggle: {
        // In a row 20 high the box is 14 wide with an inset of 3, and the mark inside it is 7
        // wide.
        const float box = r.height * 0.7f, inset = (r.height - box) * 0.5f;
        const Rect outer{r.x + inset, r.y + inset, box, box};
        EmitRounded(outer, kTrack, none);
        if (control.value != 0) {
          const float mark = box * 0.25f;
          EmitRounded({outer.x + mark, outer.y + mark, box - 2 * mark, box - 2 * mark}, kOn, none);
        }
        // In that same row the label starts at 23, clear of the box that ends at 17; its width
        // shrinks by as much, so it wraps at the control's right edge.
        const float skip = r.height + inset;
        EmitPlainText(control.label, {r.x + skip, r.y, r.width - skip, r.height}, layout.row_height,
                      text, false, kText);
        break;
      }
      case ControlKind::kSlider: {
        // The track is shortened by the handle's radius at each end, so the handle stays inside
        // the control at both extremes. At height 20 the radius is 7.2, and with t at 0 the
        // handle's left edge is exactly r.x.
        const float radius = r.height * 0.36f;
        const Rect track{r.x + radius, r.y + r.height * 0.4f, r.width - 2 * radius,
                         r.height * 0.2f};
        EmitRounded(track, kTrack, none);
        // An empty or reversed range puts the handle at the left end instead of dividing by zero.
        const float t = control.max > control.min
                            ? (control.value - control.min) / (control.max - control.min)
                            : 0;
        const Vec2 centre{track.x + track.width * std::clamp(t, 0.0f, 1.0f), r.y + r.height * 0.5f};
        UiVertex fan[kHandleSegments + 2];
        fan[0] = {centre, solid, kHandle};
        // The last pass comes back to the first angle to close the circle: 16 segments need 17 rim
        // points, and the centre makes 18.
        for (int i = 0; i <= kHandleSegments; ++i) {
          const float a = 6.2831853f * static_cast<float>(i) / kHandleSegments;
          fan[i + 1] = {
              {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, solid, kHandle};
        }
        batch.AddFan({}, fan, kHandleSegments + 2);
        break;
      }
    }
  }
}

}  // namespace engine
