/*
 * Draws through GlDevice with a real GL context and checks the pixels read back. The fixture opens
 * a hidden window, creates the device on it, binds a 16x16 offscreen target and builds two small
 * programs, which the helpers use to draw quads. Log lines are collected beside the pixels, so a
 * test can clear them, make a bad call and count what was reported. Tests that change the
 * viewport, target or blending do so on a fixture made afresh for them.
 */
#include "platform/gles/gl_device.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/sdl/program_binary_cache.h"
#include "platform/sdl/sdl_window.h"

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

// Positions go through untransformed, so vertices are given in clip space and a quad from -1 to 1
// fills whatever viewport is set.
constexpr const char* kFlatVertex = R"(
attribute vec3 a_position;
void main() { gl_Position = vec4(a_position, 1.0); }
)";
constexpr const char* kFlatFragment = R"(
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";
constexpr const char* kTexturedVertex = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
varying vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position, 0.0, 1.0); }
)";
constexpr const char* kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(u_texture, v_uv); }
)";

// A hidden window for the context; every draw goes to a 16x16 offscreen target, whose pixels
// belong to us (a window's may be clipped or never shown).
struct GlDeviceFixture : ::testing::Test {
  static constexpr int kSize = 16;

  // The order matters: the log listener comes first to catch a failed opening, the window provides
  // the context the device needs, and the target is bound before a test draws.
  void SetUp() override {
    // Skipping here also skips the test body, while TearDown still runs and resets pointers that
    // are null.
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs a display: run under tools/xvfb-run-tests";
    // The line arrives as a view, so its text is copied into the vector to be read later.
    log.AddListener([this](std::string_view line) { lines.emplace_back(line); });
    platform::sdl::WindowOptions options;
    options.hidden = true;
    options.forced_width = options.forced_height = 64;
    window = platform::sdl::SdlWindow::Open(options, log);
    ASSERT_TRUE(window) << (lines.empty() ? "" : lines.back());
    device = std::make_unique<platform::gles::GlDevice>(log);
    target = device->CreateRenderTarget(kSize, kSize, TextureFilter::kNearest, true);
    ASSERT_TRUE(target);
    device->BindRenderTarget(target);
    device->SetViewport(0, 0, kSize, kSize);
    // The lists fix the numbers used when drawing: attribute 0 is a_position and uniform 0 is
    // u_color.
    flat = Build({kFlatVertex, kFlatFragment, {"a_position"}, {"u_color"}});
    textured = Build({kTexturedVertex, kTexturedFragment, {"a_position", "a_uv"}, {"u_texture"}});
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal of a quad whose corners are listed in
    // order round its edge.
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    quad_indices = device->CreateIndexBuffer(indices, BufferUsage::kStatic);
  }
  // The device goes first, while the window whose context it draws with still exists.
  void TearDown() override {
    device.reset();
    window.reset();
  }

  // A failed build is reported without stopping the test and yields a handle that tests false.
  ProgramHandle Build(const ProgramSource& source) {
    ProgramResult result = device->CreateProgram(source);
    EXPECT_TRUE(result.program) << result.error;
    return result.program;
  }
  // A quad over the whole viewport at depth z.
  VertexBufferHandle FlatQuad(float z) {
    const float v[] = {-1, -1, z, 1, -1, z, 1, 1, z, -1, 1, z};
    return device->CreateVertexBuffer(v, BufferUsage::kStatic);
  }
  void DrawFlat(VertexBufferHandle quad, Color color) {
    device->UseProgram(flat);
    device->SetUniform(0, color);
    // The layout reads as three floats a vertex and one attribute: number 0, three components,
    // starting at float 0. The last arguments are the first index and the index count.
    device->DrawIndexed(quad, {3, 1, {{{0, 3, 0}}}}, quad_indices, 0, 6);
  }
  // The viewport covered with `texture`, uv from 0 to `uv_end` each way.
  void DrawTextured(TextureHandle texture, float uv_end) {
    // Each vertex is x, y, u, v. With uv_end at 2 the texture coordinates run to 2, past the edge,
    // which is where the wrap mode shows.
    const float v[] = {-1, -1, 0, 0, 1, -1, uv_end, 0, 1, 1, uv_end, uv_end, -1, 1, 0, uv_end};
    VertexBufferHandle quad = device->CreateVertexBuffer(v, BufferUsage::kStatic);
    device->UseProgram(textured);
    device->BindTexture(0, texture);
    device->SetSampler(0, 0);
    // Four floats a vertex and two attributes: number 0 takes two floats from offset 0, number 1
    // takes two from offset 2.
    device->DrawIndexed(quad, {4, 2, {{{0, 2, 0}, {1, 2, 2}}}}, quad_indices, 0, 6);
    device->DestroyVertexBuffer(quad);
  }
  // Row 0 is the bottom one. The bytes are widened to int so that a failure prints numbers rather
  // than characters.
  Rgba Pixel(int x, int y) {
    std::array<std::uint8_t, 4> p{};
    device->ReadPixels(x, y, 1, 1, p);
    return {p[0], p[1], p[2], p[3]};
  }
  std::vector<Rgba> Row(int y, int width) {
    std::vector<Rgba> row;
    for (int x = 0; x < width; ++x)
      row.push_back(Pixel(x, y));
    return row;
  }

  // Declared first and so destroyed last: the window and the device are both given this log.
  Log log;
  std::vector<std::string> lines;
  std::unique_ptr<platform::sdl::SdlWindow> window;
  std::unique_ptr<platform::gles::GlDevice> device;
  RenderTargetHandle target;
  ProgramHandle flat, textured;
  IndexBufferHandle quad_indices;
};

// The tolerance covers rounding to eight bits, where 0.5 may come back as 127 or 128.
void ExpectNear(const Rgba& got, const Rgba& want, int tolerance = 2) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

TEST_F(GlDeviceFixture, BadProgramsReturnTheirMessageAndLogItOnce) {
  struct Case {
    const char* vertex;
    const char* fragment;
    const char* starts_with;
  };
  // Each case breaks a different stage, and the prefix of the error names that stage. The first
  // one lacks a semicolon, the second uses an undeclared name.
  const Case cases[] = {
      {"void main() { gl_Position = vec4(1.0) }", kFlatFragment, "vertex shader: "},
      {kFlatVertex, "precision mediump float; void main() { gl_FragColor = colour; }",
       "fragment shader: "},
      // Desktop GLSL is not GLSL ES 1.00.
      {"#version 330\nin vec3 p; void main() { gl_Position = vec4(p, 1.0); }", kFlatFragment,
       "vertex shader: "},
      // Compiles stage by stage; the varying only fails to match when linked.
      {kFlatVertex,
       "precision mediump float; varying vec4 v_missing; void main() { gl_FragColor = "
       "v_missing; }",
       "link: "},
  };
  for (const Case& c : cases) {
    lines.clear();
    ProgramResult result = device->CreateProgram({c.vertex, c.fragment, {"a_position"}, {}});
    EXPECT_FALSE(result.program);
    EXPECT_TRUE(result.error.starts_with(c.starts_with)) << result.error;
    EXPECT_GT(result.error.size(), std::string(c.starts_with).size()) << "with the driver's text";
    ASSERT_EQ(lines.size(), 1u);
    // One line: the driver's line breaks are written escaped.
    std::string escaped;
    for (char ch : result.error)
      escaped += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    EXPECT_NE(lines[0].find(escaped), std::string::npos) << lines[0];
  }
  // Drawing with the failed program is one more line, however often it is tried, and no draw.
  lines.clear();
  device->UseProgram({});
  VertexBufferHandle quad = FlatQuad(0);
  // Starts the count of draw calls from zero, so the check below sees just the five refused draws.
  device->BeginFrame();
  for (int i = 0; i < 5; ++i)
    device->DrawIndexed(quad, {3, 1, {{{0, 3, 0}}}}, quad_indices, 0, 6);
  EXPECT_EQ(device->draw_calls(), 0);
  EXPECT_EQ(lines.size(), 1u);
  // And the device still draws.
  device->Clear({0, 0, 0, 1}, true);
  DrawFlat(quad, {0, 1, 0, 1});
  ExpectNear(Pixel(3, 3), {0, 255, 0, 255});
}

TEST_F(GlDeviceFixture, UniformNameTheProgramDoesNotUseIsLogged) {
  lines.clear();
  ProgramResult result =
      device->CreateProgram({kFlatVertex, kFlatFragment, {"a_position"}, {"u_color", "u_colr"}});
  // An unused uniform name is worth a log line but does not fail the program.
  EXPECT_TRUE(result.program);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("u_colr"), std::string::npos);
}

TEST_F(GlDeviceFixture, ProgramsComeBackFromTheirKeptBinaryAndADamagedOneIsRebuilt) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "starbore-programs";
  // The temporary folder may hold binaries of an earlier run, which would upset the count of kept
  // files.
  std::filesystem::remove_all(folder);
  const platform::sdl::ProgramBinaryCache cache(folder, log);
  if (!cache.enabled())
    GTEST_SKIP() << "the driver keeps no program binaries";
  device->SetProgramCache(&cache);
  const ProgramSource source{kFlatVertex, kFlatFragment, {"a_position"}, {"u_color"}};
  const auto kept_files = [&] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files.push_back(entry.path());
    return files;
  };
  // SetUp built the same source before the cache was attached, so nothing was kept then. This
  // build is the first to write a file.
  flat = Build(source);
  ASSERT_EQ(kept_files().size(), 1u) << "the linked program's binary is kept";
  const std::filesystem::path kept = kept_files()[0];
  const auto kept_size = std::filesystem::file_size(kept);

  // Asks the cache directly whether it accepts the kept file, using a throwaway program object so
  // that the device is not involved.
  const auto loads = [&] {
    const GLuint program = glCreateProgram();
    const bool loaded = cache.Load(program, source);
    glDeleteProgram(program);
    return loaded;
  };
  EXPECT_TRUE(loads());

  // The empty string stands for no damage: that round loads the good file. The others replace it
  // with plain text and with a recognisable start followed by garbage.
  for (const char* damage : {"", "not a program binary", "SBPROG01\x01\x02\x03\x04garbage"}) {
    SCOPED_TRACE(testing::Message() << "file holding \"" << damage << "\"");
    if (*damage) {
      // The stream is a temporary, so the file is written and closed at the end of this statement,
      // before loads() reads it.
      std::ofstream(kept, std::ios::binary | std::ios::trunc) << damage;
      EXPECT_FALSE(loads());
    }
    lines.clear();
    flat = Build(source);
    device->Clear({0, 0, 0, 1}, true);
    DrawFlat(FlatQuad(0), {0, 1, 0, 1});
    ExpectNear(Pixel(8, 8), {0, 255, 0, 255});
    // Falling back to a fresh build is silent: a damaged file must not add to the log.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(std::filesystem::file_size(kept), kept_size) << "a good binary is in place again";
    EXPECT_TRUE(loads());
  }
  std::filesystem::remove_all(folder);
}

struct BlendCase {
  BlendMode mode;
  Rgba expected;
  // Names the case by its mode number in test output instead of dumping the bytes of the struct.
  friend void PrintTo(const BlendCase& c, std::ostream* out) { *out << static_cast<int>(c.mode); }
};

struct GlDeviceBlend : GlDeviceFixture, ::testing::WithParamInterface<BlendCase> {};

TEST_P(GlDeviceBlend, SourceCombinesWithTarget) {
  // The opaque target makes the alpha rule visible: blending alpha like the colours would give 0.5
  // * 0.5 + 0.5 * 1 = 0.75, about 191, not the 255 expected for kAlpha.
  device->Clear({0.2f, 0.4f, 0.6f, 1}, true);
  device->SetBlendMode(GetParam().mode);
  DrawFlat(FlatQuad(0), {1, 0.5f, 0, 0.5f});
  ExpectNear(Pixel(8, 8), GetParam().expected);
}

// Worked for red, with source 1 at alpha 0.5 over target 0.2: opaque gives 1, or 255; alpha gives
// 0.5 * 1 + 0.5 * 0.2 = 0.6, or 153; additive gives 0.2 + 0.5 * 1 = 0.7, or 179.
INSTANTIATE_TEST_SUITE_P(
    Modes, GlDeviceBlend,
    ::testing::Values(BlendCase{BlendMode::kOpaque, {255, 128, 0, 128}},
                      // Half of each; the target's alpha stays covered.
                      BlendCase{BlendMode::kAlpha, {153, 115, 77, 255}},
                      // The target plus the source weighted by its alpha; alpha untouched.
                      BlendCase{BlendMode::kAdditive, {179, 166, 153, 255}}));

TEST_F(GlDeviceFixture, DepthTestKeepsTheNearerSurfaceOnlyWhenOn) {
  // Smaller z is nearer. The near quad is drawn first, so without the depth test the far one
  // simply paints over it.
  VertexBufferHandle near = FlatQuad(-0.5f), far = FlatQuad(0.5f);
  for (bool depth : {true, false}) {
    // The depth left by one round has to be cleared too, or it could decide the next.
    device->Clear({0, 0, 0, 1}, true);
    device->SetDepthTest(depth);
    DrawFlat(near, {1, 0, 0, 1});
    DrawFlat(far, {0, 0, 1, 1});
    ExpectNear(Pixel(5, 5), depth ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255});
  }
}

TEST_F(GlDeviceFixture, TexturesWrapAndFilterAsAsked) {
  const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};
  const std::uint8_t two_texels[] = {0, 0, 0, 255, 255, 255, 255, 255};
  struct Case {
    TextureFilter filter;
    TextureWrap wrap;
    float uv_end;
    std::vector<Rgba> row;  // 4 pixels
  };
  // With uv_end at 2 the four pixel centres sample u = 0.25, 0.75, 1.25 and 1.75. Repeat turns the
  // last two into 0.25 and 0.75, black and white again, while clamp holds both at the white edge.
  const Case cases[] = {
      {TextureFilter::kNearest, TextureWrap::kRepeat, 2, {black, white, black, white}},
      {TextureFilter::kNearest, TextureWrap::kClamp, 2, {black, white, white, white}},
      {TextureFilter::kNearest, TextureWrap::kClamp, 1, {black, black, white, white}},
      // Pixel centres at u = 1/8, 3/8, 5/8, 7/8 fall a quarter and three quarters of the way
      // between the two texel centres, or past them at the edges.
      {TextureFilter::kLinear,
       TextureWrap::kClamp,
       1,
       {black, {64, 64, 64, 255}, {191, 191, 191, 255}, white}},
  };
  device->SetViewport(0, 0, 4, 1);
  for (const Case& c : cases) {
    TextureHandle texture = device->CreateTexture({2, 1, c.filter, c.wrap}, two_texels);
    ASSERT_TRUE(texture);
    // Red matches neither texel, so a pixel the quad missed cannot pass.
    device->Clear({1, 0, 0, 1}, true);
    DrawTextured(texture, c.uv_end);
    std::vector<Rgba> row = Row(0, 4);
    for (int x = 0; x < 4; ++x)
      ExpectNear(row[x], c.row[x], 3);
    device->DestroyTexture(texture);
  }
}

TEST_F(GlDeviceFixture, TexturePixelsStartAtTheBottomRowAndUpdateInPlace) {
  const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,   // bottom: red, green
                                 0,   0, 255, 255, 255, 255, 255, 255};  // top: blue, white
  TextureHandle texture =
      device->CreateTexture({2, 2, TextureFilter::kNearest, TextureWrap::kClamp}, pixels);
  // Two by two pixels for two by two texels: each pixel shows exactly one texel.
  device->SetViewport(0, 0, 2, 2);
  DrawTextured(texture, 1);
  ExpectNear(Pixel(0, 0), {255, 0, 0, 255});
  ExpectNear(Pixel(1, 0), {0, 255, 0, 255});
  ExpectNear(Pixel(0, 1), {0, 0, 255, 255});
  ExpectNear(Pixel(1, 1), {255, 255, 255, 255});

  const std::uint8_t grey[] = {100, 100, 100, 255};
  // The arguments are x, y, width and height, so this replaces the top right texel alone.
  device->UpdateTexture(texture, 1, 1, 1, 1, grey);
  DrawTextured(texture, 1);
  ExpectNear(Pixel(1, 1), {100, 100, 100, 255});
  ExpectNear(Pixel(0, 1), {0, 0, 255, 255});

  lines.clear();
  device->UpdateTexture(texture, 1, 1, 2, 1, grey);  // past the edge, and too few pixels
  // The call has two faults, columns 1 to 2 of a texture two wide and four bytes where eight are
  // needed, yet one line is logged.
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(GlDeviceFixture, LuminanceAlphaTexturesSampleAsGreyWithAlphaAndUpdateInPlace) {
  // Rows of three two-byte pixels: six bytes, not a multiple of four.
  const std::uint8_t pixels[] = {255, 0,   255, 128, 255, 255,  // bottom row
                                 0,   255, 100, 200, 255, 64};  // top row
  const TextureDesc desc{3, 2, TextureFilter::kNearest, TextureWrap::kClamp,
                         TextureFormat::kLuminanceAlpha8};
  // GL's default unpack alignment of four would look for the second row at byte 8 instead of 6, so
  // the top row checked below would come out shifted.
  TextureHandle texture = device->CreateTexture(desc, pixels);
  ASSERT_TRUE(texture);
  device->SetViewport(0, 0, 3, 2);
  DrawTextured(texture, 1);
  // Each byte pair is grey, then alpha: 255, 128 reads back as {255, 255, 255, 128}.
  EXPECT_EQ(Row(0, 3),
            (std::vector<Rgba>{{255, 255, 255, 0}, {255, 255, 255, 128}, {255, 255, 255, 255}}));
  EXPECT_EQ(Row(1, 3),
            (std::vector<Rgba>{{0, 0, 0, 255}, {100, 100, 100, 200}, {255, 255, 255, 64}}));

  // Two pixels from column 1 of the top row. Column 0 must keep its value.
  const std::uint8_t update[] = {255, 7, 255, 9};
  device->UpdateTexture(texture, 1, 1, 2, 1, update);
  DrawTextured(texture, 1);
  EXPECT_EQ(Row(1, 3), (std::vector<Rgba>{{0, 0, 0, 255}, {255, 255, 255, 7}, {255, 255, 255, 9}}));

  lines.clear();
  device->UpdateTexture(texture, 0, 0, 3, 1, update);  // two bytes short of a row
  EXPECT_EQ(lines.size(), 1u);
  device->DestroyTexture(texture);
}

TEST_F(GlDeviceFixture, RenderTargetIsSampledAsATexture) {
  RenderTargetHandle half = device->CreateRenderTarget(8, 8, TextureFilter::kLinear, false);
  ASSERT_TRUE(half);
  device->BindRenderTarget(half);
  device->SetViewport(0, 0, 8, 8);
  device->Clear({0, 0.5f, 1, 1}, false);
  device->BindRenderTarget(target);
  // The pixel checked below, (2, 13), lies outside the 8x8 viewport just used, so the full size is
  // set again.
  device->SetViewport(0, 0, kSize, kSize);
  device->Clear({0, 0, 0, 1}, true);
  DrawTextured(device->RenderTargetTexture(half), 1);
  ExpectNear(Pixel(2, 13), {0, 128, 255, 255});

  // Its texture goes with it, not on its own.
  lines.clear();
  // Refused with a log line: the target owns this texture, and its handle stays valid until the
  // target is destroyed.
  device->DestroyTexture(device->RenderTargetTexture(half));
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(device->RenderTargetTexture(half));
  device->DestroyRenderTarget(half);
  EXPECT_FALSE(device->RenderTargetTexture(half));
}

TEST_F(GlDeviceFixture, DrawCallsAreCountedPerFrame) {
  VertexBufferHandle quad = FlatQuad(0);
  device->BeginFrame();
  for (int i = 0; i < 3; ++i)
    DrawFlat(quad, {1, 1, 1, 1});
  EXPECT_EQ(device->draw_calls(), 3);
  device->BeginFrame();
  EXPECT_EQ(device->draw_calls(), 0);
  DrawFlat(quad, {1, 1, 1, 1});
  EXPECT_EQ(device->draw_calls(), 1);
  // Indices past the end of the buffer are refused, not drawn.
  device->DrawIndexed(quad, {3, 1, {{{0, 3, 0}}}}, quad_indices, 3, 6);
  // Six indices from position 3 would end at 9 in a buffer of 6, so the count stays at 1.
  EXPECT_EQ(device->draw_calls(), 1);
}

TEST_F(GlDeviceFixture, BuffersGrowWhenUpdatedWithMore) {
  // A triangle in the lower left quarter: it covers pixel (1, 1) and leaves (14, 14) black.
  const float small[] = {-1, -1, 0, 0, -1, 0, -1, 0, 0};
  VertexBufferHandle vertices = device->CreateVertexBuffer(small, BufferUsage::kDynamic);
  const std::uint16_t one_triangle[] = {0, 1, 2};
  IndexBufferHandle indices = device->CreateIndexBuffer(one_triangle, BufferUsage::kDynamic);
  device->Clear({0, 0, 0, 1}, true);
  device->UseProgram(flat);
  device->SetUniform(0, Color{1, 1, 0, 1});
  device->DrawIndexed(vertices, {3, 1, {{{0, 3, 0}}}}, indices, 0, 3);
  ExpectNear(Pixel(1, 1), {255, 255, 0, 255});
  ExpectNear(Pixel(14, 14), {0, 0, 0, 255});

  const float whole[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const std::uint16_t two_triangles[] = {0, 1, 2, 0, 2, 3};
  // The handles stay the same while the data grows from 9 to 12 floats and from 3 to 6 indices.
  device->UpdateVertexBuffer(vertices, whole);
  device->UpdateIndexBuffer(indices, two_triangles);
  device->SetUniform(0, Color{0, 1, 1, 1});
  device->DrawIndexed(vertices, {3, 1, {{{0, 3, 0}}}}, indices, 0, 6);
  ExpectNear(Pixel(14, 14), {0, 255, 255, 255});
  ExpectNear(Pixel(1, 1), {0, 255, 255, 255});
}

}  // namespace
}  // namespace engine
