// A check that the desktop backend works end to end: a window, a coloured triangle and a
// textured quad through the render device, a 440 Hz tone through the audio sink, and the engine
// world stepped by the frame clock with the window's input and screen.
//
//   starbore-sdl-smoke [--frames N] [--screenshot out.png] [--size WxH] [--half] [--bench]
//
// --frames N      exit after N frames (default: run until closed or Esc)
// --screenshot F  with --frames, save frame N as a PNG first
// --size WxH      window size in pixels, over the remembered one
// --half          draw at half size into an offscreen target, then scale it up (low quality)
// --bench         unpaced, 1080x1920 unless --size, 200 frames unless --frames; prints
//                 first_frame_ms, frame_ms (mean), rss_mb and peak_rss_mb
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/world.h"
#include "engine/prefs/desktop_data_folder.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/volatile_preference_file.h"
#include "engine/render/render_device.h"
#include "platform/gles/gl_device.h"
#include "platform/sdl/png_screenshot.h"
#include "platform/sdl/sdl_audio_sink.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace {

using engine::Color;
using engine::RenderDevice;
using engine::Vec2;

// A steady clock never runs backwards, but its starting point is arbitrary: only differences
// between two readings mean anything.
double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Zero frames means no limit, and a zero width or height means that no size was asked for.
struct Options {
  int frames = 0;
  std::string screenshot;
  int width = 0, height = 0;
  bool half = false;
  bool bench = false;
};

// Returns false for an unknown argument, and also for a value option that comes last: without a
// value it matches no branch and ends in the final else.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--frames" && has_value) {
      options.frames = std::atoi(argv[++i]);
    } else if (arg == "--screenshot" && has_value) {
      options.screenshot = argv[++i];
    } else if (arg == "--size" && has_value) {
      // Both numbers must be read: "640x480" gives 2 conversions and passes, "640" gives 1 and is
      // refused.
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2)
        return false;
    } else if (arg == "--half") {
      options.half = true;
    } else if (arg == "--bench") {
      options.bench = true;
    } else {
      return false;
    }
  }
  // Defaults are filled in after the loop so that the order of arguments does not matter: "--bench
  // --frames 50" and "--frames 50 --bench" both keep 50.
  if (options.bench) {
    if (options.frames <= 0)
      options.frames = 200;
    if (options.width <= 0) {
      options.width = 1080;
      options.height = 1920;
    }
  }
  // The screenshot is taken on the last counted frame, so it needs a count; the 200 that --bench
  // fills in is enough.
  return options.screenshot.empty() || options.frames > 0;
}

// Resident and peak resident memory of this process, in MiB, from /proc.
void ReadMemory(double& resident_mb, double& peak_mb) {
  // Where /proc does not exist the stream fails to open, the loop ends at once and the caller's
  // values stay as they were.
  std::ifstream status("/proc/self/status");
  std::string line;
  // Both labels are 6 characters long, so parsing starts right after the colon; atof skips the
  // blanks and stops at the unit. The kernel reports kB, so 51200 becomes 50.
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      resident_mb = std::atof(line.c_str() + 6) / 1024.0;
    else if (line.rfind("VmHWM:", 0) == 0)
      peak_mb = std::atof(line.c_str() + 6) / 1024.0;
  }
}

constexpr const char* kColourVertex = R"(
attribute vec2 a_position;
attribute vec3 a_color;
uniform mat4 u_transform;
varying vec3 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_transform * vec4(a_position, 0.0, 1.0);
}
)";
// GLSL ES has no default float precision in fragment shaders, so without the precision line this
// one would not compile there.
constexpr const char* kColourFragment = R"(
precision mediump float;
varying vec3 v_color;
void main() { gl_FragColor = vec4(v_color, 1.0); }
)";
// The offset is added in clip space, where the screen runs from -1 to 1: an offset of 1 moves the
// quad by half the screen.
constexpr const char* kTextureVertex = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
uniform vec2 u_offset;
varying vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_position + u_offset, 0.0, 1.0);
}
)";
constexpr const char* kTextureFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_tint;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * u_tint; }
)";

// What the smoke scene draws with, made once.
struct Scene {
  engine::ProgramHandle colour, textured;
  engine::VertexBufferHandle triangle, quad, full_screen;
  engine::IndexBufferHandle triangle_indices, quad_indices;
  engine::TextureHandle checker;
  engine::VertexLayout colour_layout, textured_layout;
};

// Fills `scene` and returns false if a program or the checker texture could not be made. DrawScene
// addresses uniforms by their place in the name lists given here, so reordering a list means
// changing the indices there: for the textured program 0 is u_offset, 1 u_texture and 2 u_tint.
bool BuildScene(RenderDevice& device, Scene& scene) {
  engine::ProgramResult colour = device.CreateProgram(
      {kColourVertex, kColourFragment, {"a_position", "a_color"}, {"u_transform"}});
  engine::ProgramResult textured = device.CreateProgram({kTextureVertex,
                                                         kTextureFragment,
                                                         {"a_position", "a_uv"},
                                                         {"u_offset", "u_texture", "u_tint"}});
  if (!colour.program || !textured.program)
    return false;
  scene.colour = colour.program;
  scene.textured = textured.program;

  // Five floats a vertex: x and y in clip space, then red, green and blue. The first corner is at
  // (-0.8, 0.1) with colour (1, 0.2, 0.2).
  const float triangle[] = {-0.8f, 0.1f, 1,     0.2f, 0.2f, 0.2f, 0.1f, 0.2f,
                            1,     0.3f, -0.3f, 0.9f, 0.2f, 0.3f, 1};
  const std::uint16_t triangle_indices[] = {0, 1, 2};
  scene.triangle = device.CreateVertexBuffer(triangle, engine::BufferUsage::kStatic);
  scene.triangle_indices = device.CreateIndexBuffer(triangle_indices, engine::BufferUsage::kStatic);
  // Must match the array above: 5 floats a vertex and 2 attributes, the position being 2 floats
  // from offset 0 and the colour 3 floats from offset 2.
  scene.colour_layout = {5, 2, {{{0, 2, 0}, {1, 3, 2}}}};

  // The quad's uv runs to 2, so the 8x8 checker repeats twice each way.
  const float quad[] = {-0.35f, -0.35f, 0, 0, 0.35f,  -0.35f, 2, 0,
                        0.35f,  0.35f,  2, 2, -0.35f, 0.35f,  0, 2};
  // Covers the whole of clip space with uv from 0 to 1, so an offscreen picture is shown exactly
  // once, its lower left corner at the lower left of the window.
  const float full_screen[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
  // Two triangles that share the diagonal from corner 0 to corner 2; the small quad and the
  // full-screen one both use them.
  const std::uint16_t quad_indices[] = {0, 1, 2, 0, 2, 3};
  scene.quad = device.CreateVertexBuffer(quad, engine::BufferUsage::kStatic);
  scene.full_screen = device.CreateVertexBuffer(full_screen, engine::BufferUsage::kStatic);
  scene.quad_indices = device.CreateIndexBuffer(quad_indices, engine::BufferUsage::kStatic);
  scene.textured_layout = {4, 2, {{{0, 2, 0}, {1, 2, 2}}}};

  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Integer division makes squares of 2x2 texels: (2, 0) gives 1 + 0, odd and dark, while (3,
      // 2) gives 1 + 1, even and light.
      bool light = ((x / 2) + (y / 2)) % 2 == 0;
      std::uint8_t rgba[] = {static_cast<std::uint8_t>(light ? 255 : 30),
                             static_cast<std::uint8_t>(light ? 200 : 160),
                             static_cast<std::uint8_t>(light ? 40 : 70), 255};
      pixels.insert(pixels.end(), rgba, rgba + 4);
    }
  }
  // The repeat mode is what lets uv values above 1 tile, and nearest filtering keeps the edges of
  // the squares hard.
  scene.checker = device.CreateTexture(
      {8, 8, engine::TextureFilter::kNearest, engine::TextureWrap::kRepeat}, pixels);
  return static_cast<bool>(scene.checker);
}

void DrawScene(RenderDevice& device, const Scene& scene, float seconds, Vec2 quad_offset) {
  device.Clear({0.05f, 0.06f, 0.16f, 1}, true);
  device.SetDepthTest(false);
  device.SetBlendMode(engine::BlendMode::kOpaque);
  device.UseProgram(scene.colour);
  // A slow turn about the screen's centre, so a frozen picture is easy to tell from a live one.
  float angle = 0.25f * seconds, c = std::cos(angle), s = std::sin(angle);
  engine::Matrix4 turn;
  // Read column by column, as OpenGL does: x becomes c*x - s*y and y becomes s*x + c*y. At 0.25
  // radians a second a full turn takes about 25 s.
  turn.m = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device.SetUniform(0, turn);
  device.DrawIndexed(scene.triangle, scene.colour_layout, scene.triangle_indices, 0, 3);

  // With the depth test off, draw order alone decides what is on top. The quad comes second, and
  // its tint's alpha of 0.9 lets a tenth of the picture below show through.
  device.SetBlendMode(engine::BlendMode::kAlpha);
  device.UseProgram(scene.textured);
  device.BindTexture(0, scene.checker);
  device.SetUniform(0, quad_offset);
  device.SetSampler(1, 0);
  device.SetUniform(2, Color{1, 1, 1, 0.9f});
  device.DrawIndexed(scene.quad, scene.textured_layout, scene.quad_indices, 0, 6);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else, so that first_frame_ms includes opening the window and building
  // the scene.
  double start = NowSeconds();
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: starbore-sdl-smoke [--frames N] [--screenshot out.png] [--size WxH] "
                 "[--half] [--bench]\n");
    return 2;
  }

  engine::PreferenceStore prefs(
      std::make_unique<engine::VolatilePreferenceFile>(),
      [](std::string_view line) {
        // A string_view need not end in a null character, so its length is passed along with the
        // pointer.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
      },
      engine::PreferenceWriteMode::kSynchronous);
  engine::World world(engine::WorldSettings{}, prefs);
  world.log().AddListener([](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  const engine::Log& log = world.log();

  platform::sdl::WindowOptions window_options;
  window_options.title = "Starbore smoke";
  window_options.forced_width = options.width;
  window_options.forced_height = options.height;
  // A benchmark must not wait for the display, or the frame time would measure the pacing instead
  // of the work.
  window_options.paced = !options.bench;
  std::filesystem::path data = engine::DesktopDataFolder();
  if (!data.empty())
    window_options.placement_file = data / "window.txt";
  auto window = platform::sdl::SdlWindow::Open(window_options, log);
  if (!window)
    return 1;
  platform::gles::GlDevice device(log);
  platform::sdl::SdlInput input(world.input());
  input.EnableGamepads();

  const double tone_hz = 440, amplitude = 0.2;
  // Kept outside the callback so that each buffer continues the wave where the last one stopped;
  // starting again from 0 would click.
  double phase = 0;
  platform::sdl::SdlAudioSink sink(log, [&](float* out, std::size_t frames) {
    const double step =
        2 * 3.14159265358979323846 * tone_hz / platform::sdl::SdlAudioSink::kSampleRate;
    // Samples are interleaved, left then right, with the same value in both. Wrapping the phase at
    // a full turn keeps it small, so that the sine stays precise in a long run.
    for (std::size_t i = 0; i < frames; ++i) {
      float v = static_cast<float>(amplitude * std::sin(phase));
      out[2 * i] = v;
      out[2 * i + 1] = v;
      phase = std::fmod(phase + step, 2 * 3.14159265358979323846);
    }
  });

  Scene scene;
  if (!BuildScene(device, scene))
    return 1;
  engine::RenderTargetHandle half_target;
  int target_width = 0, target_height = 0;

  engine::FrameClock clock;
  double first_frame_ms = 0, bench_start = 0;
  int drawn = 0;
  // Only drawn frames count toward the limit; passes spent waiting while paused do not.
  while (options.frames <= 0 || drawn < options.frames) {
    platform::sdl::PumpEvents(*window, input);
    if (input.quit_requested() || input.keys().back)
      break;
    if (input.paused() != world.application().is_paused())
      world.SetPaused(input.paused());
    // The restart comes before the Tick below, so that the time spent away is not taken for one
    // long frame.
    if (input.resumed())
      clock.Restart();
    // A counted run is unattended: another window taking the focus must not stall it.
    if (input.paused() && options.frames <= 0) {
      platform::sdl::WaitForEvents(100);
      continue;
    }
    // The screen is synced before the step, so that the step, the pointer conversion and the
    // viewport all use the same size.
    window->SyncScreen(world.screen());
    world.Step(clock.Tick(NowSeconds()));

    int width = world.screen().width(), height = world.screen().height();
    Vec2 offset{0.4f, -0.45f};
    if (world.input().pointer_held()) {
      // Turns pixels into clip space so that the quad's centre follows the pointer: x = 270 on a
      // width of 1080 gives 2 * 270 / 1080 - 1 = -0.5.
      offset = {2 * world.input().pointer_position().x / static_cast<float>(width) - 1,
                2 * world.input().pointer_position().y / static_cast<float>(height) - 1};
    }
    device.BeginFrame();
    float seconds = static_cast<float>(world.time().time());
    if (options.half) {
      // Halving rounds down, 1081 to 540, and the lower bound of 1 keeps a window one pixel wide
      // from asking for an empty target.
      int half_w = std::max(1, width / 2), half_h = std::max(1, height / 2);
      // Made on the first frame and again whenever the window's size changes the half size;
      // otherwise the target is reused.
      if (!half_target || half_w != target_width || half_h != target_height) {
        device.DestroyRenderTarget(half_target);
        half_target =
            device.CreateRenderTarget(half_w, half_h, engine::TextureFilter::kLinear, true);
        target_width = half_w;
        target_height = half_h;
      }
      device.BindRenderTarget(half_target);
      device.SetViewport(0, 0, half_w, half_h);
      DrawScene(device, scene, seconds, offset);
      device.BindRenderTarget({});
      device.SetViewport(0, 0, width, height);
      // DrawScene leaves alpha blending on. The copy must replace the window's pixels whatever
      // alpha the offscreen picture holds.
      device.SetBlendMode(engine::BlendMode::kOpaque);
      device.UseProgram(scene.textured);
      device.BindTexture(0, device.RenderTargetTexture(half_target));
      device.SetUniform(0, Vec2{0, 0});
      device.SetSampler(1, 0);
      device.SetUniform(2, Color{1, 1, 1, 1});
      device.DrawIndexed(scene.full_screen, scene.textured_layout, scene.quad_indices, 0, 6);
    } else {
      device.SetViewport(0, 0, width, height);
      DrawScene(device, scene, seconds, offset);
    }
    ++drawn;
    // `drawn` already includes this frame, so this is the last one. The pixels are read before
    // Present because a swap may leave the back buffer undefined.
    if (!options.screenshot.empty() && drawn == options.frames) {
      std::string error =
          platform::sdl::SavePngScreenshot(device, width, height, options.screenshot);
      if (!error.empty()) {
        log.Write("Smoke: screenshot failed: " + error);
        return 1;
      }
    }
    window->Present();
    sink.Pump();
    if (drawn == 1) {
      // Drawing commands are only queued until the GPU is waited for. The wait puts the first
      // frame's drawing into its own time and keeps it out of the mean, whose clock starts
      // afterwards.
      device.Finish();
      first_frame_ms = (NowSeconds() - start) * 1e3;
      bench_start = NowSeconds();
    }
  }
  // Waits for the queued drawing, so that the mean covers finished frames.
  device.Finish();
  if (options.bench) {
    double resident = 0, peak = 0;
    ReadMemory(resident, peak);
    // The first frame is timed separately: 200 drawn frames leave 199, and 1.99 s over them prints
    // 10.00 ms. With one frame or none there is nothing to divide by, and the mean prints as 0.
    int timed = drawn - 1;
    std::printf(
        "first_frame_ms=%.1f frame_ms=%.2f rss_mb=%.1f peak_rss_mb=%.1f draw_calls=%d "
        "size=%dx%d renderer=%s\n",
        first_frame_ms, timed > 0 ? (NowSeconds() - bench_start) * 1e3 / timed : 0.0, resident,
        peak, device.draw_calls(), world.screen().width(), world.screen().height(),
        device.renderer().c_str());
  }
  world.Quit();
  return 0;
}
