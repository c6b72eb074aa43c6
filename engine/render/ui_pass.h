// Draws the interface: every active canvas, lowest sort order first and tree order within one,
// as images (solid or sprite quads, with their fill amounts), labels (rich text set through the
// glyph atlas, with a soft shadow so the run's numbers read over the tube), sliders (the track
// image and a round handle at the value), models (a mesh's front faces, lit per vertex, with its
// texture) and the keys' focus ring, drawn over the focused control's canvas. Labels grow with
// the player's larger-text choice as far as their element holds them. Everything that samples
// the atlas goes into one draw.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_resources.h"
#include "engine/render/ui_batch.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace engine {

class Canvas;
class Image;
class ImmediateUi;
class Label;
class Object;
class Slider;
class UiModel;
class World;
struct Rect;

// The faces labels are set in; either may be null (then the other serves, or no text shows).
struct UiFonts {
  const FontFace* regular = nullptr;
  const FontFace* bold = nullptr;
};

class UiPass {
 public:
  // Labels at least this large (canvas units) are headings, set in the bold face.
  static constexpr float kBoldFromSize = 56;
  // The glyph atlas grows up to this size (pixels, square) where one frame's glyphs need it.
  static constexpr int kMaximumAtlasSize = 4096;
  // The focus ring: its line and its gap outside the control, canvas units.
  static constexpr float kFocusRingWidth = 8;
  static constexpr float kFocusRingGap = 10;
  static constexpr Color kFocusRingColor{1, 0.82f, 0.25f, 1};

  UiPass(RenderDevice& device, RenderResources& resources, UiFonts fonts,
         int atlas_size = GlyphAtlas::kDefaultSize);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Finds this frame's canvases; true when an opaque image covers the whole screen, so that
  // nothing under it (the 3D scene included) need be drawn.
  bool Prepare(World& world);
  // Adds the prepared canvases' triangles to `batch` (begun by the caller, who flushes it),
  // leaving out whatever lies under a covering image.
  void Emit(UiBatch& batch);
  // Adds the last immediate-mode pass's controls (a tuning panel) to `batch`, over everything
  // else, on a dark panel: labels, buttons, sliders and toggles (immediate_ui_drawing.cpp).
  void EmitImmediate(const ImmediateUi& ui, UiBatch& batch);
  // Uploads glyphs rasterised since the last call; the batch calls it before each draw.
  void UploadAtlas();
  TextureHandle atlas_texture() const { return atlas_texture_; }
  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  // A 2D affine map of screen pixels: the rotations of an element and its parents.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  };
  struct CachedText {
    std::string text;
    float size = 0;
    Color color;
    bool rich = true;
    std::vector<TextRun> runs;
    long seen_frame = 0;
  };

  void CreateAtlasTexture();
  void CollectCanvases(const Object& object);
  void WalkCanvases();
  bool Covers(const Image& image, const Rect& rect, const Affine& transform) const;
  void EmitTree(const Object& object, const Affine& parent, float parent_scale, float pixels);
  void EmitImage(const Image& image, const Rect& rect, const Affine& transform);
  void EmitRounded(const Rect& rect, Color color, const Affine& transform);
  void EmitLabel(const Label& label, const Rect& rect, const Affine& transform, float scale,
                 float pixels);
  void EmitSliderHandle(const Slider& slider, const Rect& rect, const Affine& transform);
  void EmitModel(const UiModel& model, const Rect& rect, const Affine& transform);
  void EmitFocusRing(const Rect& rect);
  const std::vector<TextRun>& RunsOf(const Label& label);
  // A line or lines of plain text in `rect`, `pixels` high, left-aligned or centred, vertically
  // centred on the rect's first `row_height` pixels.
  void EmitPlainText(const std::string& text, const Rect& rect, float row_height, float pixels,
                     bool centred, Color color);

  RenderDevice* device_;
  RenderResources* resources_;
  UiFonts fonts_;
  GlyphAtlas atlas_;
  int frames_since_reset_ = 0;  // frames drawn since the atlas was last emptied or made
  TextureHandle atlas_texture_;
  std::vector<std::uint8_t> upload_rows_;
  World* world_ = nullptr;
  UiBatch* batch_ = nullptr;
  long frame_ = 0;
  std::vector<const Canvas*> canvases_;
  const Canvas* current_canvas_ = nullptr;
  float pixels_ = 1;      // screen pixels per unit of the canvas being drawn
  float text_scale_ = 1;  // the player's text size, engine/prefs/accessibility.h
  bool measuring_ = false;
  int element_ = 0;  // drawable components met so far this walk, in drawing order
  int cover_ = -1;   // the last one that covers the screen, or -1
  std::unordered_map<const Label*, CachedText> texts_;
  // Entries of labels no longer drawn, and some made at construction, with their buffers: a
  // label that comes with a laid piece takes one rather than the heap.
  std::vector<std::unordered_map<const Label*, CachedText>::node_type> spare_texts_;
  std::vector<TextRun> plain_run_;  // one run, its text replaced for each immediate control
  TextLayout layout_;
  TextBlock block_;
};

}  // namespace engine
