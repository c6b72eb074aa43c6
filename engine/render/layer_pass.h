// Composes the frame's backdrop layers (see layer_renderer.h) into one picture, kept in a
// target of its own and drawn each frame as one opaque quad pinned to the far plane, so it fills
// only what the scene left uncovered. A backdrop drifts a pixel or two a second: the picture is
// composed again only when some layer has moved a quarter of a pixel or more since, or its look
// changed, so most frames cost one texture read a pixel, and a paused game none beyond it.
//
// Composing is one pass too. The slow pictures (the sky's nebulae and the flicker mask) are read
// here, on the processor, at the corners of a grid of cells a few dozen pixels across and reach
// the shader as vertex colours; the shader reads only the star textures. Each layer's texture
// coordinates are an affine map of the screen, worked out from the camera and the layer's
// distance.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_resources.h"

namespace engine {

class LayerRenderer;
class Material;

// How the camera of a frame sees: what a layer's plane needs to know.
struct LayerView {
  Vec3 position;
  Quat rotation;
  bool orthographic = false;
  float field_of_view = 60;  // vertical, degrees
  float orthographic_size = 5;
  float aspect = 1;  // width over height
  float near_plane = 0.1f;
};

class LayerPass {
 public:
  // Grid cells are about this many pixels across: the sky's and the flicker mask's finest
  // detail spans several times that on screen.
  static constexpr int kCellPixels = 32;

  LayerPass(RenderDevice& device, RenderResources& resources);
  ~LayerPass();
  LayerPass(const LayerPass&) = delete;
  LayerPass& operator=(const LayerPass&) = delete;

  void Clear() { layers_.clear(); }
  void Add(const LayerRenderer& layer, Vec3 position) { layers_.push_back({&layer, position}); }
  bool empty() const { return layers_.empty(); }

  // Brings the picture of the layers in front of the camera, over `space` (the colour where no
  // sky layer is), up to date for a `width` x `height` target; false when no layer is in front.
  // It may bind its own target: bind the frame's after it.
  bool Prepare(const LayerView& view, int width, int height, const Assets& assets, Color space);
  // Draws the prepared picture over the bound target; with the depth test on, only where
  // nothing nearer was drawn.
  void Draw();
  // Of the last Prepare: the layers in the picture, and whether it was composed afresh.
  int composed() const { return composed_; }
  bool recomposed() const { return recomposed_; }

 private:
  struct Entry {
    const LayerRenderer* layer;
    Vec3 position;
  };
  struct Program {
    ProgramHandle handle;
    bool made = false;
  };
  // What the picture shows: when none of it moved by a quarter pixel, the picture stands.
  struct Look {
    const LayerRenderer* sky = nullptr;
    std::array<const LayerRenderer*, 4> stars{};
    int star_count = 0;
    int flickering = -1;
    // Texture maps (see PlaneMap) of the sky, the star layers and the flicker mask.
    Color sky_map, flicker_map;
    std::array<Color, 4> star_maps{};
    Color sky_tint;  // the space colour without a sky; times the exposure with one
    std::array<Color, 4> star_tints{};
    int width = 0, height = 0;
  };
  static bool SamePicture(const Look& a, const Look& b);
  // Programs by the number of star layers (0 to 4) and which one flickers (or none).
  const Program& ProgramFor(int stars, int flickering);
  void Compose(const Assets& assets);
  void FillGrid(const Assets& assets);

  RenderDevice* device_;
  RenderResources* resources_;
  std::vector<Entry> layers_;
  Look look_;     // this frame's
  Look picture_;  // what the kept picture shows
  bool have_picture_ = false;
  std::array<Program, 5 * 5> programs_{};
  ProgramHandle copy_program_;
  RenderTargetHandle target_;
  VertexBufferHandle quad_vertices_;
  IndexBufferHandle quad_indices_;
  int columns_ = 0, rows_ = 0;
  std::vector<float> vertices_;
  std::vector<std::uint16_t> indices_;
  VertexBufferHandle vertex_buffer_;
  IndexBufferHandle index_buffer_;
  int composed_ = 0;
  bool recomposed_ = false;
};

}  // namespace engine
