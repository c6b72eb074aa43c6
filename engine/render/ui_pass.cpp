/*
 * Turns the interface tree into triangles in two walks over the same objects. Prepare readies the
 * glyph atlas, collects and sorts the canvases, and makes a measuring walk that only numbers the
 * drawable components and notes the last one hiding the screen; Emit repeats the walk and sends
 * everything from that number on to the batch. Both walks share one traversal, so Prepare must
 * come first each frame and the tree must stay unchanged until Emit has finished. Positions are
 * computed in screen pixels with y up, and all but the focus ring's then pass through the
 * rotations gathered from the element and its parents. Label text goes through a per-label cache
 * of parsed runs, then layout, then the atlas, whose new pixels UploadAtlas copies to the texture.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"
#include "engine/render/fill_shape.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_model.h"

namespace engine {
namespace {

// Rows uploaded at a time when the atlas changes: bounds the staging buffer at a strip.
constexpr int kUploadStripRows = 64;
// UploadAtlas writes exactly two bytes for each pixel, luminance then alpha, so a change of format
// here needs a change in its inner loop as well.
constexpr TextureFormat kAtlasFormat = TextureFormat::kLuminanceAlpha8;
// Labels not drawn for this many frames lose their parsed runs.
constexpr long kForgetTextAfterFrames = 120;
// Labels whose texts are kept at once before the table grows, and entries made ready for them.
constexpr std::size_t kTextRoom = 256;
constexpr int kSpareTexts = 64;
constexpr std::size_t kSpareTextBytes = 32;
constexpr int kHandleSegments = 20;
// Panels and buttons smaller than the screen get rounded corners of this radius (canvas units),
// at most a quarter of their shorter side; covers of the whole screen stay square.
constexpr float kCornerRadius = 22;
// Points on each quarter circle, both ends included: five points stand 22.5 degrees apart, because
// the angle is divided by kCornerSteps - 1.
constexpr int kCornerSteps = 5;
// Layouts tried for a larger text that would spill out of its element before it is drawn as is.
constexpr int kFitAttempts = 4;

TextAlign AlignOf(Label::Align align) {
  switch (align) {
    case Label::Align::kLeft:
      return TextAlign::kLeft;
    case Label::Align::kRight:
      return TextAlign::kRight;
    case Label::Align::kCenter:
      break;
  }
  return TextAlign::kCenter;
}

Color Opaque(Color c) {
  c.a = 1;
  return c;
}

// Leaves alpha out on purpose: a label that is fading changes only its alpha, and must not be
// parsed again every frame for that.
bool SameRgb(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace

UiPass::UiPass(RenderDevice& device, RenderResources& resources, UiFonts fonts, int atlas_size)
    : device_(&device), resources_(&resources), fonts_(fonts), atlas_(atlas_size) {
  CreateAtlasTexture();
  canvases_.reserve(16);
  texts_.reserve(kTextRoom);
  // This capacity is also the limit Emit checks before it keeps a forgotten entry, so the vector
  // does not grow while frames are drawn.
  spare_texts_.reserve(kTextRoom);
  for (int i = 0; i < kSpareTexts; ++i) {
    // Each turn makes an entry under the null key, gives its buffers room and takes the whole node
    // out again. The map ends up empty, while the nodes keep their allocations for RunsOf to hand
    // to real labels.
    CachedText& cached = texts_[nullptr];
    cached.text.reserve(kSpareTextBytes);
    cached.runs.reserve(2);
    spare_texts_.push_back(texts_.extract(nullptr));
  }
}

// Takes its size from atlas_, so it must run after atlas_ is replaced. It overwrites the handle
// without freeing the old texture; the caller destroys that first.
void UiPass::CreateAtlasTexture() {
  // White with the coverage as alpha, as every interface texture is sampled.
  atlas_texture_ = device_->CreateTexture(
      {atlas_.size(), atlas_.size(), TextureFilter::kLinear, TextureWrap::kClamp, kAtlasFormat},
      {});
  // Room for the widest possible strip, so the resizes in UploadAtlas stay within it. An atlas
  // 1024 pixels wide at two bytes a pixel needs 1024 * 64 * 2 = 131072 bytes.
  upload_rows_.reserve(static_cast<std::size_t>(atlas_.size()) * kUploadStripRows *
                       BytesPerPixel(kAtlasFormat));
}

UiPass::~UiPass() {
  device_->DestroyTexture(atlas_texture_);
}

void UiPass::UploadAtlas() {
  const AtlasRegion region = atlas_.TakeChanged();
  if (region.empty())
    return;
  const auto pixels = atlas_.pixels();
  const int size = atlas_.size();
  // The last strip is cut to what remains: a region from row 10 with 150 rows goes up as 64 rows
  // at 10, 64 at 74 and 22 at 138.
  for (int y = region.y; y < region.y + region.height; y += kUploadStripRows) {
    const int rows = std::min(kUploadStripRows, region.y + region.height - y);
    upload_rows_.resize(static_cast<std::size_t>(region.width) * rows *
                        BytesPerPixel(kAtlasFormat));
    std::size_t out = 0;
    for (int row = y; row < y + rows; ++row) {
      // The atlas holds one coverage byte a pixel in rows of its full width, while the staging
      // rows are packed to the region's width, so the two are stepped separately.
      const std::uint8_t* coverage = &pixels[static_cast<std::size_t>(row) * size + region.x];
      for (int x = 0; x < region.width; ++x) {
        upload_rows_[out++] = 255;
        upload_rows_[out++] = coverage[x];
      }
    }
    device_->UpdateTexture(atlas_texture_, region.x, y, region.width, rows, upload_rows_);
  }
}

// Searches depth first and stops at the first enabled canvas on each branch. A disabled canvas
// does not stop the search, so an enabled one beneath it is still collected as a canvas of its
// own. Classes are compared by address, so only exactly Canvas matches.
void UiPass::CollectCanvases(const Object& object) {
  if (!object.IsActiveInHierarchy())
    return;
  for (const auto& component : object.components()) {
    if (&component->Class() == &Canvas::StaticClass() && component->enabled()) {
      canvases_.push_back(static_cast<const Canvas*>(component.get()));
      return;  // a canvas inside a canvas is drawn as part of it
    }
  }
  for (const auto& child : object.children())
    CollectCanvases(*child);
}

bool UiPass::Prepare(World& world) {
  world_ = &world;
  // Counted up before anything is drawn, so the first frame is 1 and a seen_frame of 0 can mean
  // that an entry holds no parsed text yet.
  ++frame_;
  text_scale_ = InterfaceTextScale(world.prefs());
  // A glyph that found no room last frame: start the atlas afresh with the sizes now in use. When
  // a fresh atlas could not hold one frame's glyphs either (many sizes on a large screen, larger
  // text fitted label by label), starting afresh again would drop the same glyphs every frame:
  // the atlas doubles instead.
  if (atlas_.full()) {
    // The counter is set to 0 on a reset and raised to 1 in the same call, so finding 1 here means
    // the atlas filled within a single frame of being emptied. An atlas of 1024 then becomes 2048
    // and later 4096, where the limit leaves only Reset.
    if (frames_since_reset_ <= 1 && atlas_.size() < kMaximumAtlasSize) {
      device_->DestroyTexture(atlas_texture_);
      atlas_ = GlyphAtlas(atlas_.size() * 2);
      CreateAtlasTexture();
    } else {
      atlas_.Reset();
    }
    frames_since_reset_ = 0;
  }
  ++frames_since_reset_;
  canvases_.clear();
  if (const Scene* scene = world.active_scene()) {
    for (const auto& root : scene->roots())
      CollectCanvases(*root);
  }
  for (const auto& root : world.kept_objects())
    CollectCanvases(*root);
  // Stable by sort order; an insertion sort keeps tree order among equals without a buffer.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    // The strict comparison never swaps equals: orders 2, 1, 2 become 1, 2, 2 with the two 2s in
    // their first order. On a tie the active scene's canvases therefore come before those of kept
    // objects.
    for (std::size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  }
  // Where an opaque image covers the whole screen (a fade at its darkest, a full backdrop),
  // nothing drawn before it can show.
  cover_ = -1;
  // With this flag set, the walk writes only cover_ and its own bookkeeping. It needs no batch,
  // and the focus ring is left out.
  measuring_ = true;
  WalkCanvases();
  measuring_ = false;
  return cover_ >= 0;
}

// Relies on the canvases, cover_ and world_ left by Prepare in the same frame.
void UiPass::Emit(UiBatch& batch) {
  batch_ = &batch;
  WalkCanvases();
  // The sweep runs only on every 120th frame, so an entry may outlive the limit for a while. A
  // label last drawn on frame 100 is kept at frame 120, being 20 frames old, and goes at frame
  // 240, being 140 old. Labels are only keys here and are not dereferenced, so one that has since
  // been destroyed does no harm.
  if (frame_ % kForgetTextAfterFrames == 0) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frame_ - it->second.seen_frame <= kForgetTextAfterFrames) {
        ++it;
        continue;
      }
      // The iterator moves on before the node is removed, since extract and erase invalidate only
      // iterators to the removed element.
      const auto forgotten = it++;
      if (spare_texts_.size() < spare_texts_.capacity())
        spare_texts_.push_back(texts_.extract(forgotten));
      else
        texts_.erase(forgotten);
    }
  }
}

void UiPass::WalkCanvases() {
  // Both walks must count from zero, or the numbers compared with cover_ would not refer to the
  // same components.
  element_ = 0;
  const Object* ring = measuring_ ? nullptr : world_->ui_events().FocusRing();
  const RectTransform* ring_rect = ring ? ring->GetComponent<RectTransform>() : nullptr;
  const Canvas* ring_canvas = ring_rect ? ring_rect->canvas() : nullptr;
  for (const Canvas* canvas : canvases_) {
    const CanvasScale scale = canvas->Scale();
    if (scale.degenerate)
      continue;
    current_canvas_ = canvas;
    pixels_ = scale.scale;
    EmitTree(canvas->object(), Affine{}, 1, scale.scale);
    // The ring follows its own canvas's whole tree, so it lies over every element of that canvas
    // but under canvases of a later order.
    if (canvas == ring_canvas)
      EmitFocusRing(ring_rect->ScreenRect());
  }
}

// The rect is tested unrotated, hence the demand for an identity transform. An image with a sprite
// is refused because the picture may have transparent parts. One that passes also fills at least
// the screen's size, so EmitImage does not round it and no corner shows what was skipped.
bool UiPass::Covers(const Image& image, const Rect& rect, const Affine& transform) const {
  const float w = static_cast<float>(world_->screen().width());
  const float h = static_cast<float>(world_->screen().height());
  return image.color.a >= 1 && transform.identity() && rect.x <= 0 && rect.y <= 0 &&
         rect.x + rect.width >= w && rect.y + rect.height >= h &&
         (!image.sprite || image.sprite->texture.empty()) &&
         MakeFillShape(image.fill_method, image.fill_amount).points[2] == Vec2{1, 1};
}

// Draws an object before its children and its components in their stored order, so later ones land
// on top. An object without a RectTransform draws nothing itself but still hands the inherited
// transform and scale to its children.
void UiPass::EmitTree(const Object& object, const Affine& parent, float parent_scale,
                      float pixels) {
  if (!object.IsActiveInHierarchy())
    return;
  Affine transform = parent;
  float scale = parent_scale;
  Rect rect;
  const RectTransform* rect_transform = nullptr;
  // A separate first pass, because the rect and the pixel scale must be known before any component
  // is drawn, wherever they stand in the list. A nested canvas changes the pixel scale for this
  // object and everything below it.
  for (const auto& component : object.components()) {
    const ClassInfo& cls = component->Class();
    if (&cls == &RectTransform::StaticClass())
      rect_transform = static_cast<const RectTransform*>(component.get());
    else if (&cls == &Canvas::StaticClass() && component.get() != current_canvas_)
      pixels = static_cast<const Canvas*>(component.get())->Scale().scale;
  }
  if (rect_transform) {
    rect = rect_transform->ScreenRect();
    // The x scale stands for both axes and is used only for labels; the other shapes take their
    // size from the rect.
    scale *= object.node().local_scale().x;
    const Quat q = object.node().local_rotation();
    // Only a pure turn about z is followed; a rotation that also tilts about x or y is ignored.
    // With z and w both 0.7071 the angle is 2 * 45 = 90 degrees.
    if (q.z != 0 && q.x == 0 && q.y == 0) {
      // A turn about the element's pivot, counter-clockwise for positive angles (y up).
      const float angle = 2 * std::atan2(q.z, q.w);
      const float cs = std::cos(angle), sn = std::sin(angle);
      const Vec2 pivot{rect.x + rect.width * rect_transform->layout.pivot.x,
                       rect.y + rect.height * rect_transform->layout.pivot.y};
      // The translation part keeps the pivot where it is. For a pivot of (100, 50) and 90 degrees
      // it is (150, -50), which maps (100, 50) to itself and (110, 50) to (100, 60).
      const Affine turn{cs,
                        sn,
                        -sn,
                        cs,
                        pivot.x - cs * pivot.x + sn * pivot.y,
                        pivot.y - sn * pivot.x - cs * pivot.y};
      // The parent's map applied after this turn. The order matters, since the pivot is given in
      // coordinates the parents have not yet rotated.
      transform = {parent.a * turn.a + parent.c * turn.b,
                   parent.b * turn.a + parent.d * turn.b,
                   parent.a * turn.c + parent.c * turn.d,
                   parent.b * turn.c + parent.d * turn.d,
                   parent.a * turn.tx + parent.c * turn.ty + parent.tx,
                   parent.b * turn.tx + parent.d * turn.ty + parent.ty};
    }
    // An empty rect stops only the element's own drawing; its children are still visited below.
    if (rect.width > 0 && rect.height > 0) {
      for (const auto& component : object.components()) {
        if (!component->enabled())
          continue;
        const ClassInfo& cls = component->Class();
        const bool image = &cls == &Image::StaticClass();
        const bool label = &cls == &Label::StaticClass();
        const bool slider = &cls == &Slider::StaticClass();
        const bool model = &cls == &UiModel::StaticClass();
        if (!image && !label && !slider && !model)
          continue;
        // Numbered before any choice about drawing, so that an image skipped for being transparent
        // still counts in both walks. A new early exit above this line must behave the same while
        // measuring and while drawing.
        const int element = element_++;
        if (measuring_) {
          if (image && Covers(static_cast<const Image&>(*component), rect, transform))
            cover_ = element;
          continue;
        }
        // The covering image itself is drawn. If numbers 1 and 4 both cover the screen, cover_ is
        // 4, so 0 to 3 are left out and drawing starts at 4; with -1 nothing is skipped.
        if (element < cover_)
          continue;
        if (image)
          EmitImage(static_cast<const Image&>(*component), rect, transform);
        else if (label)
          EmitLabel(static_cast<const Label&>(*component), rect, transform, scale, pixels);
        else if (slider)
          EmitSliderHandle(static_cast<const Slider&>(*component), rect, transform);
        else
          EmitModel(static_cast<const UiModel&>(*component), rect, transform);
      }
    }
  }
  for (const auto& child : object.children())
    EmitTree(*child, transform, scale, pixels);
}

void UiPass::EmitImage(const Image& image, const Rect& rect, const Affine& transform) {
  if (image.color.a <= 0)
    return;
  const FillShape shape = MakeFillShape(image.fill_method, image.fill_amount);
  if (shape.count == 0)
    return;
  // No picture: a plain fill.
  TextureHandle texture;
  Vec2 uv_min, uv_max;
  if (image.sprite && !image.sprite->texture.empty()) {
    texture = resources_->Texture(image.sprite->texture, world_->assets());
    uv_min = image.sprite->uv_min;
    uv_max = image.sprite->uv_max;
  }
  const float screen_w = static_cast<float>(world_->screen().width());
  const float screen_h = static_cast<float>(world_->screen().height());
  // Only a complete fill without a texture is rounded; a partial one keeps its straight cut edge.
  // On a 1920 x 1080 screen a panel of 1900 x 1000 is still rounded, as its height is under
  // 1047.6.
  if (shape.count == 4 && shape.points[2] == Vec2{1, 1} && !texture &&
      (rect.width < screen_w * 0.97f || rect.height < screen_h * 0.97f)) {
    EmitRounded(rect, image.color, transform);
    return;
  }
  UiVertex vertices[FillShape::kMaxPoints];
  // Shape points are fractions of the rect and are applied to the texture range too, so a partial
  // fill crops the picture instead of squeezing it. The point x = 0.5 in a rect 200 wide at 10
  // lands at 110, and with u from 0.25 to 0.75 it samples 0.5.
  for (int i = 0; i < shape.count; ++i) {
    const Vec2 t = shape.points[i];
    vertices[i] = {transform.Apply({rect.x + t.x * rect.width, rect.y + t.y * rect.height}),
                   {uv_min.x + t.x * (uv_max.x - uv_min.x), uv_min.y + t.y * (uv_max.y - uv_min.y)},
                   image.color};
  }
  batch_->AddFan(texture, vertices, shape.count);
}

// A fan around the rect's centre: 1 centre, 4 * 5 outline points and 1 closing point make the 22
// vertices of the array. At half a pixel per unit a 200 x 30 button gets min(11, 7.5) = 7.5 pixels
// of radius.
void UiPass::EmitRounded(const Rect& rect, Color color, const Affine& transform) {
  const float radius = std::min(kCornerRadius * pixels_, 0.25f * std::min(rect.width, rect.height));
  const Vec2 uv;
  UiVertex fan[2 + 4 * kCornerSteps];
  int count = 0;
  fan[count++] = {transform.Apply(rect.Centre()), uv, color};
  // Corners anticlockwise from the bottom right, each a quarter circle.
  const Vec2 centres[4] = {{rect.x + rect.width - radius, rect.y + radius},
                           {rect.x + rect.width - radius, rect.y + rect.height - radius},
                           {rect.x + radius, rect.y + rect.height - radius},
                           {rect.x + radius, rect.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step < kCornerSteps; ++step) {
      // Corner 0 sweeps from -90 to 0 degrees and each later corner starts where the previous one
      // ended, so the order of centres and these angles must change together. The straight sides
      // arise between neighbouring corners.
      const float a = 1.5707963f * (static_cast<float>(corner) - 1 +
                                    static_cast<float>(step) / (kCornerSteps - 1));
      fan[count++] = {transform.Apply({centres[corner].x + radius * std::cos(a),
                                       centres[corner].y + radius * std::sin(a)}),
                      uv, color};
    }
  }
  // The fan joins only consecutive vertices, so without the first outline point repeated the last
  // wedge would be missing.
  fan[count++] = fan[1];
  batch_->AddFan({}, fan, count);
}

// Parses a label's text only when something that shapes its runs has changed. Entries are keyed by
// address, and the comparison of contents also covers a new label that comes to live at an old
// one's address. The reference stays good while other labels are added, but not past the sweep in
// Emit.
const std::vector<TextRun>& UiPass::RunsOf(const Label& label) {
  auto found = texts_.find(&label);
  if (found == texts_.end() && !spare_texts_.empty()) {
    auto node = std::move(spare_texts_.back());
    spare_texts_.pop_back();
    node.key() = &label;
    // The spare still holds its former label's text and runs; zero forces them to be replaced.
    node.mapped().seen_frame = 0;
    found = texts_.insert(std::move(node)).position;
  } else if (found == texts_.end()) {
    found = texts_.emplace(&label, CachedText{}).first;
  }
  CachedText& cached = found->second;
  if (cached.seen_frame == 0 || cached.text != label.text || cached.size != label.font_size ||
      !SameRgb(cached.color, label.color) || cached.rich != label.rich_text) {
    cached.text = label.text;
    cached.size = label.font_size;
    cached.color = label.color;
    cached.rich = label.rich_text;
    // Parsed opaque: the label's own alpha (a fade) is applied to every run when drawn.
    if (label.rich_text) {
      ParseRichText(label.text, label.font_size, Opaque(label.color), cached.runs);
    } else {
      // Keeps the first run's string, if there is one, so its buffer can be used again.
      cached.runs.resize(1);
      cached.runs[0].text = label.text;
      cached.runs[0].size = label.font_size;
      cached.runs[0].color = Opaque(label.color);
    }
  }
  cached.seen_frame = frame_;
  return cached.runs;
}

// Lays the text out without the element's own scale, shrinks enlarged text until it fits, then
// adds two quads a visible glyph, one for the shadow and one for the face.
void UiPass::EmitLabel(const Label& label, const Rect& rect, const Affine& transform, float scale,
                       float pixels) {
  if (label.color.a <= 0 || label.text.empty() || scale <= 0)
    return;
  const bool heading = label.font_size >= kBoldFromSize;
  const FontFace* primary = heading && fonts_.bold ? fonts_.bold : fonts_.regular;
  // The other face serves as fallback. If the preferred one is missing, the fallback takes its
  // place, and with neither the label is not drawn.
  const FontFace* fallback = primary == fonts_.bold ? fonts_.regular : fonts_.bold;
  if (!primary)
    primary = fallback;
  if (!primary)
    return;
  // Bold is 1 and regular 0 whichever of them leads, so a face keeps the same id from label to
  // label.
  const FontChoice fonts{primary, primary == fonts_.bold ? 1 : 0, fallback,
                         fallback == fonts_.bold ? 1 : 0};
  TextSettings settings;
  settings.pixels_per_unit = pixels * text_scale_;
  // Laid out at the canvas scale; an element's own scale (a pulse) stretches the result.
  settings.wrap_width = rect.width / scale;
  settings.align = AlignOf(label.align);
  const std::vector<TextRun>& runs = RunsOf(label);
  layout_.Layout(runs, fonts, settings, block_);
  // Larger text stays within its element: where it would spill out it grows only as far as it
  // fits, and never below its own size.
  const float room = rect.height / scale;
  // Line breaks move with the size, so each try needs a new layout. At 1.5 pixels a unit, with a
  // base of 1, a block 120 high in a room of 100 gives 1.5 * 0.833 = 1.25. The 0.95 cap makes
  // every try shrink by at least 5 percent until the base is reached; text that was not enlarged
  // never enters the loop.
  for (int attempt = 0; attempt < kFitAttempts && settings.pixels_per_unit > pixels &&
                        (block_.height > room || block_.width > settings.wrap_width);
       ++attempt) {
    const float fit = std::min(room / std::max(block_.height, 1.0f),
                               settings.wrap_width / std::max(block_.width, 1.0f));
    settings.pixels_per_unit = std::max(pixels, settings.pixels_per_unit * std::min(fit, 0.95f));
    layout_.Layout(runs, fonts, settings, block_);
  }

  const Vec2 centre = rect.Centre();
  // Whole-pixel origins keep the glyph bitmaps on the pixel grid when there is no scale or
  // rotation.
  const float left = std::round(centre.x - settings.wrap_width * 0.5f);
  const float top = std::round(centre.y + block_.height * 0.5f);
  const float alpha = label.color.a;
  // Brings back the scale divided out above, about the rect's centre. A rect 300 wide at scale 1.5
  // is laid out 200 wide, so its left edge at centre - 100 lands at centre - 150, the rect's own
  // edge.
  const auto place = [&](Vec2 p) { return transform.Apply(centre + (p - centre) * scale); };
  // All shadows go first, so that no glyph's shadow darkens the face of its neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    const bool shadow = pass == 0;
    for (const PlacedGlyph& g : block_.glyphs) {
      const AtlasGlyph* glyph = atlas_.Find(*g.face, g.face_id, g.glyph, g.pixels);
      if (!glyph || glyph->box.width() <= 0)
        continue;
      // Shifts the shadow right and down by a twentieth of the glyph size, at least one pixel: 2
      // pixels at size 40, 1 at size 10.
      const float offset = shadow ? std::max(1.0f, std::round(g.pixels * 0.05f)) : 0.0f;
      const float x = std::round(left + g.x) + offset;
      const float baseline = std::round(top - g.baseline) - offset;
      // Box rows count downwards from the baseline while the screen's y goes up, hence the
      // subtraction. With the baseline at 200, y0 = -30 and y1 = 5 give a top of 230 and a bottom
      // of 195.
      const Vec2 top_left{x + glyph->box.x0, baseline - glyph->box.y0};
      const Vec2 bottom_right{x + glyph->box.x1, baseline - glyph->box.y1};
      Color color = g.color;
      color.a *= alpha;
      if (shadow)
        color = {0, 0, 0.05f, color.a * 0.45f};
      const Vec2 uv0 = glyph->uv_top_left, uv1 = glyph->uv_bottom_right;
      batch_->AddQuad(atlas_texture_, {place({top_left.x, bottom_right.y}), {uv0.x, uv1.y}, color},
                      {place(bottom_right), uv1, color},
                      {place({bottom_right.x, top_left.y}), {uv1.x, uv0.y}, color},
                      {place(top_left), uv0, color});
    }
  }
}

void UiPass::EmitFocusRing(const Rect& control) {
  const float gap = kFocusRingGap * pixels_;
  const float width = std::max(2.0f, kFocusRingWidth * pixels_);
  const Rect outer{control.x - gap - width, control.y - gap - width,
                   control.width + 2 * (gap + width), control.height + 2 * (gap + width)};
  const float outer_radius =
      std::min(kCornerRadius * pixels_ + gap + width, 0.5f * std::min(outer.width, outer.height));
  const float inner_radius = std::max(0.0f, outer_radius - width);
  const Vec2 uv;
  const Color color = kFocusRingColor;
  // Corners anticlockwise from the bottom right, as EmitRounded goes; the band between the two
  // outlines is one quad a step.
  const Vec2 centres[4] = {
      {outer.x + outer.width - outer_radius, outer.y + outer_radius},
      {outer.x + outer.width - outer_radius, outer.y + outer.height - outer_radius},
      {outer.x + outer_radius, outer.y + outer.height - outer_radius},
      {outer.x + outer_radius, outer.y + outer_radius}};
  Vec2 first_out, first_in, last_out, last_in;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step < kCornerSteps; ++step) {
      const float a = 1.5707963f * (static_cast<float>(corner) - 1 +
                                    static_cast<float>(step) / (kCornerSteps - 1));
      const Vec2 along{std::cos(a), std::sin(a)};
      const Vec2 out = centres[corner] + along * outer_radius;
      const Vec2 in = centres[corner] + along * inner_radius;
      if (corner == 0 && step == 0) {
        first_out = out;
        first_in = in;
      } else {
        batch_->AddQuad({}, {last_in, uv, color}, {last_out, uv, color}, {out, uv, color},
                        {in, uv, color});
      }
      last_out = out;
      last_in = in;
    }
  }
  // Closes the band along the bottom side, from the last point of the bottom left corner to the
  // very first point.
  batch_->AddQuad({}, {last_in, uv, color}, {last_out, uv, color}, {first_out, uv, color},
                  {first_in, uv, color});
}

// Adds only the handle. Its radius is 0.9 of the rect's height, so on a track 20 high it is 18 and
// stands out above, below and past the ends.
void UiPass::EmitSliderHandle(const Slider& slider, const Rect& rect, const Affine& transform) {
  const float t = std::clamp(slider.normalized_value(), 0.0f, 1.0f);
  const Vec2 centre{rect.x + rect.width * t, rect.y + rect.height * 0.5f};
  const float radius = std::max(4.0f, rect.height * 0.9f);
  const Vec2 uv;
  const Color color{0.95f, 0.97f, 1, 1};
  UiVertex fan[kHandleSegments + 2];
  fan[0] = {transform.Apply(centre), uv, color};
  // Runs one step past the full set of segments so that the last vertex meets the first and the
  // circle closes: 1 + 21 vertices.
  for (int i = 0; i <= kHandleSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kHandleSegments;
    fan[i + 1] = {
        transform.Apply({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}), uv,
        color};
  }
  batch_->AddFan({}, fan, kHandleSegments + 2);
}

void UiPass::EmitModel(const UiModel& model, const Rect& rect, const Affine& transform) {
  const Mesh* mesh = model.mesh.get();
  if (!mesh || model.alpha <= 0 || mesh->vertices.empty())
    return;
  const float screen_w = static_cast<float>(world_->screen().width());
  const float screen_h = static_cast<float>(world_->screen().height());
  // Cards of a carousel wait off screen.
  if (rect.x >= screen_w || rect.y >= screen_h || rect.x + rect.width <= 0 ||
      rect.y + rect.height <= 0)
    return;
  // The farthest vertex from the mesh's origin sets the size, so the model stays inside its rect
  // at every orientation and does not change size as it turns. A radius of 1.5 in a 200 x 120 rect
  // gives 60 / 1.5 = 40 pixels a unit.
  float radius = 0;
  for (const MeshVertex& v : mesh->vertices)
    radius = std::max(radius, v.position.Length());
  if (radius <= 0)
    return;
  const float pixels_per_unit = 0.5f * std::min(rect.width, rect.height) / radius;
  const Vec2 centre = rect.Centre();
  const Quat turn = model.Orientation(world_->time().time());

  TextureHandle texture;
  Color tint{1, 1, 1, 1}, emission{0, 0, 0, 1};
  if (const Material* material = model.material.get()) {
    tint = material->GetColor("color");
    emission = material->GetColor("emission");
    if (!material->texture.empty())
      texture = resources_->Texture(material->texture, world_->assets());
  }
  // The light comes from the upper left, in front; the rim brightens the edge against space.
  const Vec3 light = Vec3{-0.45f, 0.6f, 0.66f} * (1.0f / Vec3{-0.45f, 0.6f, 0.66f}.Length());
  constexpr float kAmbient = 0.32f, kDiffuse = 0.85f, kRim = 0.35f;
  // A normal facing the viewer gets no rim and a shade of about 0.32 + 0.85 * 0.66 = 0.88; one
  // seen edge-on gets the full rim of 0.35. Emission is added after shading, so it shows on the
  // dark side too.
  const auto lit = [&](const MeshVertex& v) {
    const Vec3 n = turn.Rotate(v.normal);
    const float diffuse = std::max(0.0f, Dot(n, light));
    const float edge = 1.0f - std::max(0.0f, n.z);
    const float shade = kAmbient + kDiffuse * diffuse + kRim * edge * edge * edge;
    Color c{tint.r * v.color.r * shade + emission.r, tint.g * v.color.g * shade + emission.g,
            tint.b * v.color.b * shade + emission.b, tint.a * v.color.a * model.alpha};
    return c;
  };
  const auto& indices = mesh->indices;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const MeshVertex* corner[3] = {&mesh->vertices[indices[i]], &mesh->vertices[indices[i + 1]],
                                   &mesh->vertices[indices[i + 2]]};
    Vec2 at[3];
    for (int k = 0; k < 3; ++k) {
      const Vec3 p = turn.Rotate(corner[k]->position);
      at[k] = {centre.x + p.x * pixels_per_unit, centre.y + p.y * pixels_per_unit};
    }
    // Seen from +z with y up, a face turned towards the viewer winds anticlockwise.
    const float winding =
        (at[1].x - at[0].x) * (at[2].y - at[0].y) - (at[1].y - at[0].y) * (at[2].x - at[0].x);
    // Corners (0, 0), (10, 0), (0, 10) give 100 and are kept; the reverse order gives -100 and is
    // dropped, as are triangles seen edge-on. Triangles are added in index order with no sorting
    // by depth, so this test is what keeps the far side from being painted over the near one. The
    // transform applied afterwards only rotates and moves, which leaves the winding as it is.
    if (winding <= 0)
      continue;
    UiVertex fan[3];
    for (int k = 0; k < 3; ++k)
      fan[k] = {transform.Apply(at[k]), corner[k]->uv, lit(*corner[k])};
    batch_->AddFan(texture, fan, 3);
  }
}

}  // namespace engine
