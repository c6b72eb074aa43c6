/*
 * Turns the backdrop layers added for a frame into one kept picture and copies that picture behind
 * the scene. Prepare sorts the layers from far to near, reduces them to a Look of texture maps and
 * tints, and calls Compose only when that Look differs visibly from the one the picture was made
 * from. Compose samples the slow textures on the processor into grid vertices, while a shader
 * generated for the star count adds the star textures. Draw then copies the target. Prepare must
 * come before the caller binds the frame's target and sets its depth test, because composing
 * changes both.
 */
#include "engine/render/layer_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/layer_renderer.h"
#include "engine/render/texture_image.h"

namespace engine {
namespace {

// Just inside the far plane, where the sky is drawn: the scene in front of it keeps its pixels.
constexpr float kLayerDepth = 0.99999f;
// Must agree with the six floats FillGrid writes per corner and with the offsets in kGridLayout,
// where location 0 takes floats 0 and 1 and location 1 takes floats 2 to 5.
constexpr int kFloatsPerVertex = 6;  // screen position in -1..1, colour (sky, flicker)
const VertexLayout kGridLayout{kFloatsPerVertex, 2, {{{0, 2, 0}, {1, 4, 2}}}};
// The arrays in Look and the 5 * 5 program table are sized for four as well, so a change of the
// limit has to reach them too.
static_assert(LayerRenderer::kMaxLayers == 4, "the composed draw has four star slots");

// Stays in the 0..1 range for negative input too, since floor rounds down: -0.25 gives 0.75.
float Fraction(float x) {
  return x - std::floor(x);
}

// The map from a screen position in -1..1 to a layer's texture coordinates, one unit a repeat
// of `tile_size` world units, shifted by `offset` repeats: uv = ndc * (x, y) + (z, w).
Color PlaneMap(const LayerView& view, Vec3 right, Vec3 up, float distance, Vec3 origin,
               float tile_size, Vec2 offset) {
  // A tile size of zero or less counts as one world unit, which keeps the divisions below finite.
  const float tile = tile_size > 0 ? tile_size : 1;
  // Half the height of the view in world units at the layer's plane. Only a perspective view
  // widens with distance; an orthographic one has the same extent at any depth.
  const float half_height =
      view.orthographic ? view.orthographic_size
                        : distance * std::tan(view.field_of_view * 0.5f * kDegreesToRadians);
  // With an orthographic size of 5, an aspect of 2 and a tile of 10, the half extents are 10 by 5
  // and the scales 1 and 0.5, so the screen spans two repeats across and one up.
  const float half_width = half_height * view.aspect;
  const Vec3 from_origin = view.position - origin;
  // Whole repeats of the shift are dropped: the texture repeats, and small numbers keep the
  // shader's precision.
  return {half_width / tile, half_height / tile,
          Fraction(Dot(from_origin, right) / tile + offset.x),
          Fraction(Dot(from_origin, up) / tile + offset.y)};
}

// The same formula as the vertex shader's line in MakeSource, so textures sampled on the processor
// line up with those the shader reads.
Vec2 Apply(const Color& map, float x, float y) {
  return {x * map.r + map.b, y * map.g + map.a};
}

// "_Color" wins over "color"; with neither set the tint is the default colour.
Color Tint(const Material& material) {
  return material.GetColor("_Color", material.GetColor("color", Color{}));
}

// The image at (u, v), filtered as the device filters a repeating texture.
Color Sample(const TextureImage& image, Vec2 uv) {
  // Texel centres lie at half positions, hence the shift by 0.5. At u = 0 with a width of 4, x is
  // -0.5: texels 3 and 0 are blended half and half, which makes the repeat seamless.
  const float x = Fraction(uv.x) * static_cast<float>(image.width) - 0.5f;
  const float y = Fraction(uv.y) * static_cast<float>(image.height) - 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  // The remainder of a negative number is negative in C++, so n is added before the second
  // remainder: -1 of 4 becomes 3.
  const auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
  const int x0 = wrap(static_cast<int>(fx), image.width), x1 = wrap(x0 + 1, image.width);
  const int y0 = wrap(static_cast<int>(fy), image.height), y1 = wrap(y0 + 1, image.height);
  const auto texel = [&](int px, int py, int channel) {
    return static_cast<float>(
               image.rgba[(static_cast<std::size_t>(py) * image.width + px) * 4 + channel]) *
           (1.0f / 255.0f);
  };
  Color c;
  float* out[3] = {&c.r, &c.g, &c.b};
  // Alpha is not sampled and keeps its default; FillGrid uses the colour channels alone.
  for (int channel = 0; channel < 3; ++channel) {
    const float bottom =
        texel(x0, y0, channel) + (texel(x1, y0, channel) - texel(x0, y0, channel)) * tx;
    const float top =
        texel(x0, y1, channel) + (texel(x1, y1, channel) - texel(x0, y1, channel)) * tx;
    *out[channel] = bottom + (top - bottom) * ty;
  }
  return c;
}

// Null stands for no name, no such asset, an empty size or too few bytes for four per pixel.
// Sample indexes the pixels unchecked and relies on this test.
const TextureImage* Image(const Assets& assets, const std::string& name) {
  if (name.empty())
    return nullptr;
  const auto image = assets.Find<const TextureImage>(name);
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
    return nullptr;
  // Assets own their images for as long as the world lives, beyond this frame.
  return image.get();
}

// Builds the shader pair for a number of star layers. `flickering` is the star whose light is
// multiplied by the vertex alpha; -1 matches no star, so none is.
ProgramSource MakeSource(int stars, int flickering) {
  ProgramSource source;
  source.attributes = {"a_position", "a_color"};
  std::string vertex_uniforms, varyings = "varying vec4 v_color;\n", fragment_uniforms;
  std::string vertex_body = "  v_color = a_color;\n", fragment_body = "  vec3 c = v_color.rgb;\n";
  for (int i = 0; i < stars; ++i) {
    const std::string n = std::to_string(i);
    // Each star takes three consecutive uniforms in the order map, tint, texture. Compose
    // addresses them as i * 3, i * 3 + 1 and i * 3 + 2, so the order here is part of that
    // contract.
    source.uniforms.push_back("u_map" + n);
    source.uniforms.push_back("u_tint" + n);
    source.uniforms.push_back("u_texture" + n);
    vertex_uniforms += "uniform vec4 u_map" + n + ";\n";
    varyings += "varying vec2 v_uv" + n + ";\n";
    fragment_uniforms += "uniform vec3 u_tint" + n + ";\nuniform sampler2D u_texture" + n + ";\n";
    vertex_body += "  v_uv" + n + " = a_position * u_map" + n + ".xy + u_map" + n + ".zw;\n";
    fragment_body += "  c += texture2D(u_texture" + n + ", v_uv" + n + ").rgb * u_tint" + n +
                     (i == flickering ? " * v_color.a" : "") + ";\n";
  }
  source.vertex = "attribute vec2 a_position;\nattribute vec4 a_color;\n" + vertex_uniforms +
                  varyings + "void main() {\n" + vertex_body +
                  "  gl_Position = vec4(a_position, 0.0, 1.0);\n}\n";
  // Texture coordinates run over a few repeats of textures of hundreds of texels: medium
  // precision would put a star a texel or more off where high precision is to be had.
  source.fragment =
      "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
      "precision mediump float;\n#endif\n" +
      fragment_uniforms + varyings + "void main() {\n" + fragment_body +
      "  gl_FragColor = vec4(c, 1.0);\n}\n";
  return source;
}

// The kept picture, drawn texel for texel at the far plane.
ProgramSource CopySource() {
  // With w at 1 the depth written is kLayerDepth itself. std::to_string prints six decimals, so a
  // depth much closer to 1 would be rounded to 1 in the shader text.
  ProgramSource source;
  source.vertex =
      "attribute vec2 a_position;\nvarying vec2 v_uv;\nvoid main() {\n"
      "  v_uv = a_position * 0.5 + 0.5;\n  gl_Position = vec4(a_position, " +
      std::to_string(kLayerDepth) + ", 1.0);\n}\n";
  source.fragment =
      "precision mediump float;\nuniform sampler2D u_picture;\nvarying vec2 v_uv;\n"
      "void main() { gl_FragColor = texture2D(u_picture, v_uv); }\n";
  source.attributes = {"a_position"};
  source.uniforms = {"u_picture"};
  return source;
}

// How far a map's shift moved, in pixels of a target `pixels` across the map's scale.
float MovedPixels(float from, float to, float scale, int pixels) {
  // A shift going from 0.99 to 0.01 differs by 0.98 but moved only 0.02, the shorter way round.
  float moved = std::fabs(to - from);
  moved = std::min(moved, 1 - moved);  // shifts are kept in 0..1, wrapping round
  // The target shows 2 * scale repeats, so one repeat covers pixels / (2 * scale). At scale 0.5
  // and 1000 pixels, a shift of 0.0002 is 0.2 pixels.
  return scale > 0 ? moved * static_cast<float>(pixels) / (2 * scale) : 0;
}

bool SameMap(const Color& a, const Color& b, int width, int height) {
  // A quarter pixel is below what the eye tells apart in a drifting picture.
  constexpr float kStillPixels = 0.25f;
  // The scales must match exactly, as any zoom moves the picture's edges; only the shifts have a
  // tolerance.
  return a.r == b.r && a.g == b.g && MovedPixels(a.b, b.b, a.r, width) < kStillPixels &&
         MovedPixels(a.a, b.a, a.g, height) < kStillPixels;
}

}  // namespace

// The grid buffers start empty and are filled by Compose, whereas the quad for Draw is complete
// from the start. The device and resources are borrowed and must outlive the pass.
LayerPass::LayerPass(RenderDevice& device, RenderResources& resources)
    : device_(&device), resources_(&resources) {
  layers_.reserve(LayerRenderer::kMaxLayers * 2);
  vertex_buffer_ = device.CreateVertexBuffer({}, BufferUsage::kDynamic);
  index_buffer_ = device.CreateIndexBuffer({}, BufferUsage::kStatic);
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  const std::uint16_t quad[] = {0, 1, 2, 0, 2, 3};
  quad_vertices_ = device.CreateVertexBuffer(corners, BufferUsage::kStatic);
  quad_indices_ = device.CreateIndexBuffer(quad, BufferUsage::kStatic);
}

LayerPass::~LayerPass() {
  for (const Program& program : programs_)
    device_->DestroyProgram(program.handle);
  device_->DestroyProgram(copy_program_);
  device_->DestroyRenderTarget(target_);
  device_->DestroyVertexBuffer(vertex_buffer_);
  device_->DestroyIndexBuffer(index_buffer_);
  device_->DestroyVertexBuffer(quad_vertices_);
  device_->DestroyIndexBuffer(quad_indices_);
}

const LayerPass::Program& LayerPass::ProgramFor(int stars, int flickering) {
  // Slots run from 0 for no stars and no flicker (-1) to 4 * 5 + 3 + 1 = 24, the last of the 25.
  Program& program = programs_[static_cast<std::size_t>(stars * 5 + flickering + 1)];
  if (!program.made) {
    // Marked before the build, so a program that fails to compile is not tried again every frame;
    // its null handle makes Compose return early.
    program.made = true;
    program.handle = device_->CreateProgram(MakeSource(stars, flickering)).program;
  }
  return program;
}

// Layers are compared by address and not followed, so the pointers kept in picture_ are never
// dereferenced. Sizes are checked first because SameMap measures movement in pixels of one common
// size.
bool LayerPass::SamePicture(const Look& a, const Look& b) {
  if (a.sky != b.sky || a.star_count != b.star_count || a.flickering != b.flickering ||
      a.width != b.width || a.height != b.height || !(a.sky_tint == b.sky_tint))
    return false;
  if (a.sky && !SameMap(a.sky_map, b.sky_map, a.width, a.height))
    return false;
  if (a.flickering >= 0 && !SameMap(a.flicker_map, b.flicker_map, a.width, a.height))
    return false;
  for (int i = 0; i < a.star_count; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (a.stars[n] != b.stars[n] || !(a.star_tints[n] == b.star_tints[n]) ||
        !SameMap(a.star_maps[n], b.star_maps[n], a.width, a.height))
      return false;
  }
  return true;
}

// Writes (rows_ + 1) * (columns_ + 1) corners, bottom row first, in the order Compose's indices
// expect. Without a usable sky image each corner gets the plain tint; without a flicker image the
// mask is 1, which leaves the star's light unchanged.
void LayerPass::FillGrid(const Assets& assets) {
  const TextureImage* sky = look_.sky ? Image(assets, look_.sky->material->texture) : nullptr;
  const TextureImage* flicker =
      look_.flickering >= 0
          ? Image(assets,
                  look_.stars[static_cast<std::size_t>(look_.flickering)]->material->GetTexture(
                      "_FlickerTex"))
          : nullptr;
  const Color tint = look_.sky_tint;
  vertices_.clear();
  for (int row = 0; row <= rows_; ++row) {
    const float y = -1 + 2 * static_cast<float>(row) / static_cast<float>(rows_);
    for (int column = 0; column <= columns_; ++column) {
      const float x = -1 + 2 * static_cast<float>(column) / static_cast<float>(columns_);
      Color c = tint;
      if (sky) {
        const Color s = Sample(*sky, Apply(look_.sky_map, x, y));
        c = {s.r * tint.r, s.g * tint.g, s.b * tint.b, 1};
      }
      const float f = flicker ? Sample(*flicker, Apply(look_.flicker_map, x, y)).r : 1.0f;
      vertices_.insert(vertices_.end(), {x, y, c.r, c.g, c.b, f});
    }
  }
}

void LayerPass::Compose(const Assets& assets) {
  const Program& program = ProgramFor(look_.star_count, look_.flickering);
  if (!program.handle)
    return;
  // Rounds up so the cells cover the whole target: 1080 pixels give 34 columns. At the upper
  // limits the grid has 121 * 201 = 24321 corners, which still fits 16-bit indices; larger targets
  // get larger cells.
  const int columns = std::clamp((look_.width + kCellPixels - 1) / kCellPixels, 1, 120);
  const int rows = std::clamp((look_.height + kCellPixels - 1) / kCellPixels, 1, 200);
  // The indices depend on the cell counts alone, so they are rebuilt only when those change, while
  // the vertices are refilled on every compose.
  if (columns != columns_ || rows != rows_) {
    columns_ = columns;
    rows_ = rows;
    indices_.clear();
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        // With two columns, the first cell has i = 0 and above = 3, giving the triangles 0, 1, 4
        // and 0, 4, 3.
        const auto i = static_cast<std::uint16_t>(row * (columns + 1) + column);
        const auto above = static_cast<std::uint16_t>(i + columns + 1);
        for (std::uint16_t index :
             {i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(above + 1), i,
              static_cast<std::uint16_t>(above + 1), above})
          indices_.push_back(index);
      }
    }
    device_->UpdateIndexBuffer(index_buffer_, indices_);
  }
  FillGrid(assets);
  device_->UpdateVertexBuffer(vertex_buffer_, vertices_);

  device_->BindRenderTarget(target_);
  device_->SetViewport(0, 0, look_.width, look_.height);
  device_->SetDepthTest(false);
  // The shader already sums sky and stars, so the result replaces whatever the target held.
  device_->SetBlendMode(BlendMode::kOpaque);
  device_->UseProgram(program.handle);
  for (int i = 0; i < look_.star_count; ++i) {
    const auto n = static_cast<std::size_t>(i);
    const Color tint = look_.star_tints[n];
    device_->SetUniform(i * 3, look_.star_maps[n]);
    device_->SetUniform(i * 3 + 1, Vec3{tint.r, tint.g, tint.b});
    device_->BindTexture(i, resources_->Texture(look_.stars[n]->material->texture, assets));
    device_->SetSampler(i * 3 + 2, i);
  }
  device_->DrawIndexed(vertex_buffer_, kGridLayout, index_buffer_, 0,
                       static_cast<int>(indices_.size()));
  // Recorded after the draw, so picture_ describes what the target really holds.
  picture_ = look_;
  have_picture_ = true;
  recomposed_ = true;
}

bool LayerPass::Prepare(const LayerView& view, int width, int height, const Assets& assets,
                        Color space) {
  composed_ = 0;
  recomposed_ = false;
  if (width <= 0 || height <= 0)
    return false;
  const Vec3 forward = view.rotation.Rotate({0, 0, 1});
  const Vec3 right = view.rotation.Rotate({1, 0, 0});
  const Vec3 up = view.rotation.Rotate({0, 1, 0});
  // Farthest first: the sky is the farthest opaque layer, the stars come in front of it.
  std::sort(layers_.begin(), layers_.end(), [&](const Entry& a, const Entry& b) {
    // Orders by depth along the view direction, the same measure PlaneMap takes as distance, and
    // not by straight-line distance.
    return Dot(a.position - view.position, forward) > Dot(b.position - view.position, forward);
  });
  Look look;
  look.width = width;
  look.height = height;
  look.sky_tint = {space.r, space.g, space.b, 1};
  for (const Entry& entry : layers_) {
    const float distance = Dot(entry.position - view.position, forward);
    // Drops layers behind the camera or up to the near plane; written as a negation, it drops a
    // NaN distance as well.
    if (!(distance > view.near_plane))
      continue;
    // The material is dereferenced unchecked, so a layer added to the pass must have one, as
    // LayerRenderer::IsDrawn requires.
    const LayerRenderer& layer = *entry.layer;
    const Material& material = *layer.material;
    if (!layer.additive) {
      // Only the farthest opaque layer counts: anything behind a nearer one could not show.
      if (!look.sky && look.star_count == 0) {
        look.sky = &layer;
        look.sky_map = PlaneMap(view, right, up, distance, entry.position, layer.tile_size,
                                material.GetTextureOffset("_MainTex"));
        const Color tint = Tint(material);
        const float exposure = material.GetFloat("_Exposure", 1);
        look.sky_tint = {tint.r * exposure, tint.g * exposure, tint.b * exposure, 1};
      }
      continue;
    }
    if (look.star_count == LayerRenderer::kMaxLayers)
      continue;
    const auto n = static_cast<std::size_t>(look.star_count++);
    look.stars[n] = &layer;
    look.star_maps[n] = PlaneMap(view, right, up, distance, entry.position, layer.tile_size,
                                 material.GetTextureOffset("_MainTex"));
    look.star_tints[n] = Tint(material);
    // One flicker mask rides in the grid's colours: the nearest flickering layer's.
    if (material.GetFloat("_isFlickering") > 0.5f && !material.GetTexture("_FlickerTex").empty()) {
      look.flickering = static_cast<int>(n);
      look.flicker_map =
          PlaneMap(view, right, up, distance, entry.position, layer.flicker_tile_size,
                   material.GetTextureOffset("_FlickerTex"));
    }
  }
  // The kept picture survives this return, and Draw would still show it, so the caller has to heed
  // the result.
  if (!look.sky && look.star_count == 0)
    return false;
  look_ = look;
  composed_ = look.star_count + (look.sky ? 1 : 0);
  // Compared with the look last composed, not with last frame's, so slow drift adds up: at 0.1
  // pixels a frame the third frame reaches 0.3 and composes again.
  if (have_picture_ && SamePicture(look_, picture_))
    return true;
  // A new target has no contents yet, so have_picture_ is cleared until Compose has filled it.
  if (!target_ || picture_.width != width || picture_.height != height) {
    device_->DestroyRenderTarget(target_);
    // Read back texel for texel: nearest costs a software rasterizer least.
    target_ = device_->CreateRenderTarget(width, height, TextureFilter::kNearest, false);
    have_picture_ = false;
  }
  Compose(assets);
  return true;
}

void LayerPass::Draw() {
  if (!have_picture_)
    return;
  // Built on first use, once there is a picture to copy.
  if (!copy_program_)
    copy_program_ = device_->CreateProgram(CopySource()).program;
  if (!copy_program_)
    return;
  static const VertexLayout kQuadLayout{2, 1, {{{0, 2, 0}}}};
  // Neither the target nor the depth test is set here; both are the caller's, and Compose leaves
  // its own target bound with the depth test off.
  device_->UseProgram(copy_program_);
  device_->BindTexture(0, device_->RenderTargetTexture(target_));
  device_->SetSampler(0, 0);
  device_->SetBlendMode(BlendMode::kOpaque);
  device_->DrawIndexed(quad_vertices_, kQuadLayout, quad_indices_, 0, 6);
}

}  // namespace engine
