// The one drawing interface the engine renders through: buffers, GLSL ES 1.00 programs, RGBA8
// textures, offscreen colour targets and indexed triangle draws, as an OpenGL ES 2 class GPU
// offers them. Each backend implements it; nothing here names a graphics API's types.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A device object's name; zero means none. The tag keeps the kinds apart at compile time.
template <class Tag>
struct DeviceHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(DeviceHandle, DeviceHandle) = default;
};
using VertexBufferHandle = DeviceHandle<struct VertexBufferTag>;
using IndexBufferHandle = DeviceHandle<struct IndexBufferTag>;
using ProgramHandle = DeviceHandle<struct ProgramTag>;
using TextureHandle = DeviceHandle<struct TextureTag>;
// The null render target is the window's own framebuffer.
using RenderTargetHandle = DeviceHandle<struct RenderTargetTag>;

// Static data is written once; dynamic data is rewritten often (every frame, say).
enum class BufferUsage { kStatic, kDynamic };
enum class BlendMode { kOpaque, kAlpha, kAdditive };
enum class TextureFilter { kNearest, kLinear };
// Repeat needs power-of-two sizes on devices without full non-power-of-two support; there the
// device clamps instead and logs it once.
enum class TextureWrap { kClamp, kRepeat };
// kRgba8: four bytes a pixel. kLuminanceAlpha8: two bytes a pixel, luminance then alpha, sampled
// as (l, l, l, a): text coverage in half the memory of RGBA.
enum class TextureFormat { kRgba8, kLuminanceAlpha8 };

constexpr int BytesPerPixel(TextureFormat format) {
  return format == TextureFormat::kRgba8 ? 4 : 2;
}

// A 4x4 matrix for mat4 uniforms, column-major as GLSL reads it.
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Sources of one program and the names its code uses. Attribute i of `attributes` is bound to
// vertex location i; uniform i of `uniforms` is addressed as index i by the SetUniform calls.
struct ProgramSource {
  std::string vertex;
  std::string fragment;
  std::vector<std::string> attributes;
  std::vector<std::string> uniforms;
};

// Either a program or the compiler's or linker's message saying why there is none.
struct ProgramResult {
  ProgramHandle program;
  std::string error;
};

// How the floats of one vertex feed the program's attributes.
struct VertexAttribute {
  int location = 0;       // index into ProgramSource::attributes
  int components = 0;     // 1 to 4 floats
  int offset_floats = 0;  // from the start of the vertex
};
struct VertexLayout {
  static constexpr int kMaxAttributes = 8;
  int stride_floats = 0;
  int attribute_count = 0;
  std::array<VertexAttribute, kMaxAttributes> attributes{};
};

struct TextureDesc {
  int width = 0, height = 0;  // pixels
  TextureFilter filter = TextureFilter::kLinear;
  TextureWrap wrap = TextureWrap::kClamp;
  TextureFormat format = TextureFormat::kRgba8;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Indices are 16-bit: an OpenGL ES 2 device need not draw with wider ones.
  virtual VertexBufferHandle CreateVertexBuffer(std::span<const float> vertices,
                                                BufferUsage usage) = 0;
  // Replaces the contents; a larger span grows the buffer.
  virtual void UpdateVertexBuffer(VertexBufferHandle buffer, std::span<const float> vertices) = 0;
  virtual void DestroyVertexBuffer(VertexBufferHandle buffer) = 0;
  virtual IndexBufferHandle CreateIndexBuffer(std::span<const std::uint16_t> indices,
                                              BufferUsage usage) = 0;
  virtual void UpdateIndexBuffer(IndexBufferHandle buffer,
                                 std::span<const std::uint16_t> indices) = 0;
  virtual void DestroyIndexBuffer(IndexBufferHandle buffer) = 0;

  // A failed compile or link returns no program and the message, which is also logged once.
  virtual ProgramResult CreateProgram(const ProgramSource& source) = 0;
  virtual void DestroyProgram(ProgramHandle program) = 0;
  // The program that draws and that receives uniforms from here on.
  virtual void UseProgram(ProgramHandle program) = 0;
  // Uniforms of the program in use, by their index in its ProgramSource::uniforms.
  virtual void SetUniform(int uniform, float value) = 0;
  virtual void SetUniform(int uniform, Vec2 value) = 0;
  virtual void SetUniform(int uniform, Vec3 value) = 0;
  virtual void SetUniform(int uniform, Color value) = 0;  // vec4
  virtual void SetUniform(int uniform, const Matrix4& value) = 0;
  // A sampler2D uniform reads the texture bound to this unit (0 to 7).
  virtual void SetSampler(int uniform, int unit) = 0;

  // `rgba` holds width * height * BytesPerPixel(desc.format) bytes, bottom row first; empty
  // leaves the texture undefined.
  virtual TextureHandle CreateTexture(const TextureDesc& desc,
                                      std::span<const std::uint8_t> rgba) = 0;
  // Rewrites the width x height rectangle whose bottom-left pixel is (x, y), in the texture's
  // format.
  virtual void UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                             std::span<const std::uint8_t> rgba) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;
  virtual void BindTexture(int unit, TextureHandle texture) = 0;

  // An offscreen colour target (with a depth buffer when asked); its colour is a texture that
  // later draws can sample, as the half-size low-quality mode does.
  virtual RenderTargetHandle CreateRenderTarget(int width, int height, TextureFilter filter,
                                                bool with_depth) = 0;
  virtual TextureHandle RenderTargetTexture(RenderTargetHandle target) const = 0;
  virtual void DestroyRenderTarget(RenderTargetHandle target) = 0;
  // Where draws and clears go; the null handle is the window.
  virtual void BindRenderTarget(RenderTargetHandle target) = 0;

  // Pixels of the bound target, bottom-left origin.
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void Clear(Color color, bool clear_depth) = 0;
  virtual void SetBlendMode(BlendMode mode) = 0;
  virtual void SetDepthTest(bool enabled) = 0;
  // Draws `index_count` indices from `first_index` as triangles with the program in use.
  virtual void DrawIndexed(VertexBufferHandle vertices, const VertexLayout& layout,
                           IndexBufferHandle indices, int first_index, int index_count) = 0;
  // Copies a rectangle of the bound target as RGBA8, bottom row first, into `rgba` (width *
  // height * 4 bytes).
  virtual void ReadPixels(int x, int y, int width, int height, std::span<std::uint8_t> rgba) = 0;

  // Hands what was asked so far on to the GPU without waiting for it. A software rasterizer
  // starts shading it on its worker threads while the rest of the frame is still being recorded;
  // a device where a flush mid-frame costs more than it gains (a tiled GPU) may do nothing.
  virtual void Submit() = 0;
  // Waits until the GPU has carried out everything asked of it so far (for timing).
  virtual void Finish() = 0;

  // Starts counting a new frame's draw calls.
  virtual void BeginFrame() = 0;
  virtual int draw_calls() const = 0;
};

}  // namespace engine
