#include "app/desktop_game.h"

#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/by_name.h"
#include "app/local_board_view.h"
#include "app/preference_text.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/frame_clock.h"
#include "engine/core/world.h"
#include "engine/prefs/desktop_data_folder.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/volatile_preference_file.h"
#include "engine/render/renderer.h"
#include "engine/text/font_face.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_events.h"
#include "language_sound/music/game_audio.h"
#include "platform/gles/gl_device.h"
#include "platform/local/board_connection.h"
#include "platform/local/board_game_services_client.h"
#include "platform/local/event_log_file.h"
#include "platform/local/freedesktop_notifications.h"
#include "platform/local/leaderboard_database.h"
#include "platform/local/local_ad_client.h"
#include "platform/local/local_analytics_client.h"
#include "platform/local/local_app_events_client.h"
#include "platform/local/local_game_services_client.h"
#include "platform/local/local_notification_client.h"
#include "platform/local/local_service_settings.h"
#include "platform/local/local_share_client.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/gamepad_rumble.h"
#include "platform/sdl/large_allocations.h"
#include "platform/sdl/png_screenshot.h"
#include "platform/sdl/program_binary_cache.h"
#include "platform/sdl/sdl_audio_sink.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/thread_priority.h"
#include "scenes/developer_tools.h"
#include "scenes/game_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/starbore_game.h"

namespace starbore {
namespace {

// Debug builds turn the developer's tools on and off with a key; players' builds only with
// --tuning.
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
// Unattended runs step the game in fixed frames, so a seed gives the same pictures.
constexpr double kFixedFrame = 1.0 / 60.0;
// Frames of "Game" before the benchmark's clock starts: the track is laid and every mesh
// uploaded by then.
constexpr int kBenchWarmupFrames = 60;

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The fonts CMake copies beside the binary, else the system's copies.
std::filesystem::path FontFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && std::filesystem::exists(exe.parent_path() / "fonts" / "DejaVuSans.ttf"))
    return exe.parent_path() / "fonts";
  return "/usr/share/fonts/truetype/dejavu";
}

std::unique_ptr<engine::FontFace> LoadFont(const std::filesystem::path& file,
                                           const engine::Log& log) {
  std::string error;
  auto face = engine::FontFace::FromFile(file.string(), error);
  if (!face)
    log.Write("Text: " + error + "; labels set in it will not show");
  return face;
}

// Resident and peak resident memory, MiB.
void ReadMemory(double& resident_mb, double& peak_mb) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      resident_mb = std::atof(line.c_str() + 6) / 1024.0;
    else if (line.rfind("VmHWM:", 0) == 0)
      peak_mb = std::atof(line.c_str() + 6) / 1024.0;
  }
}

// The outside services the desktop has: event records in the data folder, the clipboard as
// the share sheet, a gamepad's rumble as the vibrator, the local ad network, the leaderboards
// (with the shared board's server when the settings name one), and reminders kept in the data
// folder and shown by the desktop's notification service. Made before the world, kept until after
// it is gone.
struct LocalServices {
  std::unique_ptr<platform::local::EventLogFile> events;
  std::unique_ptr<platform::local::LocalAnalyticsClient> analytics;
  std::unique_ptr<platform::local::LocalAppEventsClient> app_events;
  std::unique_ptr<platform::local::LocalShareClient> share;
  std::unique_ptr<platform::sdl::GamepadRumble> vibrator;
  std::unique_ptr<platform::local::LocalAdClient> ads;
  std::unique_ptr<platform::local::LeaderboardDatabase> leaderboards;
  std::unique_ptr<platform::local::LocalGameServicesClient> games;
  std::unique_ptr<platform::local::BoardGameServicesClient> shared_board;
  std::unique_ptr<platform::local::FreedesktopNotifications> desktop_notifications;
  std::unique_ptr<platform::local::LocalNotificationClient> notifications;

  void Install(engine::World& world, const std::filesystem::path& data,
               const platform::sdl::SdlInput& input, const engine::Log& platform_log) {
    const platform::local::LocalServiceSettings settings =
        platform::local::ReadLocalServiceSettings(
            data / platform::local::LocalServiceSettings::kFileName,
            [&world](std::string_view line) { world.log().Write(line); });
    events = std::make_unique<platform::local::EventLogFile>(world, data);
    analytics = std::make_unique<platform::local::LocalAnalyticsClient>(world, *events);
    app_events = std::make_unique<platform::local::LocalAppEventsClient>(world, *events);
    share = std::make_unique<platform::local::LocalShareClient>(
        world, platform::sdl::CopyToClipboard, [&world] {
          return world.prefs().GetString("Language") == "RUS"
                     ? std::string("Скопировано в буфер обмена")
                     : std::string("Copied to the clipboard");
        });
    vibrator = std::make_unique<platform::sdl::GamepadRumble>(input, platform_log);
    world.clients().SetAnalytics(analytics.get());
    world.clients().SetAppEvents(app_events.get());
    world.clients().SetShare(share.get());
    world.clients().SetVibrator(vibrator.get());
    InstallAds(world, settings.ads);
    InstallGames(world, data, settings.player_name, {});
    if (!settings.board.empty())
      InstallSharedBoard(world, data, settings.board);
    const auto log = [&world](std::string_view line) { world.log().Write(line); };
    desktop_notifications =
        std::make_unique<platform::local::FreedesktopNotifications>("Starbore", log);
    notifications = std::make_unique<platform::local::LocalNotificationClient>(
        data, log, [this](const engine::Notification& reminder) {
          desktop_notifications->Show(reminder.title, reminder.text);
        });
    world.clients().SetNotifications(notifications.get());
  }

  // Once a frame: reminders that came due while the game runs are shown.
  void Update(engine::World& world) {
    if (shared_board)
      shared_board->Poll();
    if (notifications)
      notifications->DeliverDue(world.Now());
    if (desktop_notifications)
      desktop_notifications->Poll();
  }

  // The shared board in front of this computer's, which stays the fallback.
  void InstallSharedBoard(engine::World& world, const std::filesystem::path& data,
                          const std::string& address) {
    if (const std::string why = platform::local::BoardConnection::CheckAddress(address);
        !why.empty()) {
      world.log().Write("Settings: the board's address \"" + address + "\" is not used: " + why);
      return;
    }
    shared_board = std::make_unique<platform::local::BoardGameServicesClient>(
        world, *games, platform::local::BoardSettings{.address = address, .data_folder = data});
    shared_board->SetRowsView([&world](const std::string&,
                                       std::vector<platform::local::BoardEntry> entries,
                                       std::int64_t own_position) {
      ShowBoardRows(world, std::move(entries), own_position);
    });
    world.clients().SetGames(shared_board.get());
  }

  // Adverts write nothing to disk and the boards are read into memory, so unattended runs get
  // them too and show what a player sees.
  void InstallUnattended(engine::World& world, const std::filesystem::path& data) {
    InstallAds(world, {});
    InstallGames(world, data, {}, {.memory_copy = true});
  }

  void InstallAds(engine::World& world, platform::local::LocalAdClient::Settings settings) {
#ifndef NDEBUG
    settings.verbose = true;
#endif
    ads = std::make_unique<platform::local::LocalAdClient>(world, settings);
    world.clients().SetAds(ads.get());
  }

  void InstallGames(engine::World& world, const std::filesystem::path& data,
                    const std::string& player_name,
                    platform::local::LeaderboardDatabase::Options options) {
    leaderboards = std::make_unique<platform::local::LeaderboardDatabase>(
        data / platform::local::LeaderboardDatabase::kFileName,
        [&world](std::string_view line) { world.log().Write(line); }, options);
    games = std::make_unique<platform::local::LocalGameServicesClient>(
        world, *leaderboards, platform::local::AccountPlayer(player_name));
    world.clients().SetGames(games.get());
    games->SetBoardView([&world, this](const std::string& board) {
      ShowLocalBoard(world, *leaderboards, games->player().id, board);
    });
  }
};

// Time between a tester's actions, and before the first: past the scene's fade in, and long
// enough for a game button's delayed action.
constexpr double kActionSeconds = 0.5;

// A tester's press or key, as a player's would arrive: the key at the next frame's input sample.
void Act(engine::World& world, const DesktopOptions::Action& action) {
  if (action.kind == DesktopOptions::Action::Kind::kKey) {
    engine::NavigationKey key;
    if (engine::ParseNavigationKey(action.value, key))
      world.input().NavigationPress(key);
    return;
  }
  engine::Object* control = world.FindByPath(action.value);
  if (!control || !control->IsActiveInHierarchy()) {
    world.log().Write("Desktop: --press " + action.value + ": no such control in view");
    return;
  }
  world.ui_events().Press(*control);
}

// The floor the frame is measured against, in the same window: nothing but a clear and a
// present, unpaced, `frames` times; the mean milliseconds of one.
double ClearAndPresentMs(platform::gles::GlDevice& device, platform::sdl::SdlWindow& window,
                         int width, int height, int frames) {
  device.Finish();
  const double start = NowSeconds();
  for (int i = 0; i < frames; ++i) {
    device.BindRenderTarget({});
    device.SetViewport(0, 0, width, height);
    device.Clear({static_cast<float>(i % 200) / 200.0f, 0.02f, 0.08f, 1}, true);
    window.Present();
  }
  device.Finish();
  return (NowSeconds() - start) * 1e3 / std::max(frames, 1);
}

// Mean time of a frame of the world as it is now, stepped and drawn.
double PlayedFrameMs(engine::World& world, engine::Renderer& renderer,
                     platform::gles::GlDevice& device, platform::sdl::SdlWindow& window, int width,
                     int height, int frames) {
  device.Finish();
  const double start = NowSeconds();
  for (int i = 0; i < frames; ++i) {
    world.Step(kFixedFrame);
    renderer.Draw(world, width, height);
    window.Present();
  }
  device.Finish();
  return (NowSeconds() - start) * 1e3 / std::max(frames, 1);
}

// Processor time of every thread of the process so far (the software rasterizer's workers
// included), seconds.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct BenchFigures {
  double first_frame_ms = 0;
  double started = 0;
  double started_cpu = 0;
  int frames = 0;
  long draw_calls = 0;
  int most_draw_calls = 0;
};

}  // namespace

int RunDesktop(const DesktopOptions& options, double start_seconds, std::ostream& out) {
  platform::sdl::ReturnLargeBlocksOnFree();
  const bool unattended = options.unattended();
  const auto to_stderr = [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
  // Unattended runs keep their profile in memory: a fresh player, and nothing of the real
  // player's touched.
  std::unique_ptr<engine::PreferenceFile> file;
  if (unattended)
    file = std::make_unique<engine::VolatilePreferenceFile>();
  else
    file = engine::OpenDesktopPreferenceFile();
  engine::PreferenceStore prefs(std::move(file), to_stderr);
  LocalServices services;

  engine::WorldSettings settings;
  settings.seed = options.seed;
  const char* resources = std::getenv("STARBORE_RESOURCES");
  settings.resources_root = resources ? resources : STARBORE_RESOURCES_DIR;
  // Only the music being heard is resident: a track is synthesised behind the game at a low
  // priority when it starts (the menu track at once), waiting silent at its start meanwhile, and
  // dropped a while after it stops. It outlives the world that plays it.
  music::OnDemandMusic music(music::GameMusicTracks(), music::OnDemandMusic::kDefaultKeepSeconds,
                             [] { platform::sdl::LowerThisThreadPriority(); });
  music.MakeAhead("MenuMusic");
  engine::World world(settings, prefs);
  // Analytics lines, the daily bonus and the reminders live by the player's own calendar.
  world.SetNowSource(engine::LocalNow);
  world.log().AddListener(to_stderr);
  // The platform's own lines: the window and device are made while the game installs on
  // another thread, and the world's log is the world's.
  engine::Log log;
  log.AddListener(to_stderr);
  // Installing the game and reading the fonts take about as long as opening a window: both at
  // once bring the first frame forward. Nothing below touches them until the join.
  const std::filesystem::path fonts = FontFolder();
  std::unique_ptr<engine::FontFace> regular, bold;
  std::jthread install([&] {
    InstallGame(world, music::GameAudioWithMusic(music.clips()));
    regular = LoadFont(fonts / "DejaVuSans.ttf", world.log());
    bold = LoadFont(fonts / "DejaVuSans-Bold.ttf", world.log());
  });

  const std::filesystem::path data = engine::DesktopDataFolder();
  platform::sdl::WindowOptions window_options;
  window_options.forced_width = options.width;
  window_options.forced_height = options.height;
  window_options.paced = !options.bench;
  if (!unattended)
    window_options.placement_file = data / "window.txt";
  auto window = platform::sdl::SdlWindow::Open(window_options, log);
  if (!window)
    return kNoWindow;

  platform::gles::GlDevice device(log);
  // A returning player's launch loads its programs instead of compiling them.
  const platform::sdl::ProgramBinaryCache programs(engine::DesktopCacheFolder() / "programs", log);
  device.SetProgramCache(&programs);
  platform::sdl::SdlInput input(world.input());
  install.join();
  std::string scene_error;
  if (!options.scene.empty() && !CheckSceneName(world, options.scene, scene_error)) {
    log.Write("Desktop: " + scene_error);
    return kBadScene;
  }
  engine::RendererOptions render_options;
  render_options.fonts = {regular.get(), bold.get()};
  engine::Renderer renderer(device, render_options);
  if (!unattended)
    services.Install(world, data, input, log);
  else
    services.InstallUnattended(world, data);
  world.application().SetPlatform(engine::RuntimePlatform::kDesktop);
  world.application().SetSystemLanguage(platform::sdl::PreferredLanguage());
  world.application().SetUrlOpener([&log](const std::string& url) {
    if (!platform::sdl::OpenInBrowser(url))
      log.Write("Desktop: no browser took " + url);
  });

  window->SyncScreen(world.screen());
  world.OpenScene(kFirstScene);
  if (options.tuning)
    ShowDeveloperTools(world, true);
  // The benchmark times a returning player's run: a first run stands still under the tutorial.
  if (options.bench)
    prefs.SetInt("Tutorial0", 1);
  for (const auto& [key, value] : options.prefs)
    SetPreferenceFromText(prefs, key, value);

  const std::string target =
      options.bench && options.scene.empty() ? std::string(kGameScene) : options.scene;
  bool asked_for_target = target.empty() || target == kFirstScene;
  double played_in_target = 0;
  // A screenshot without a time is of the first frame in its scene; the tester's actions come
  // first, each given time to act (a game button acts 0.2 s after its click).
  const double action_seconds = kActionSeconds * static_cast<double>(options.actions.size());
  const double stop_after =
      options.seconds >= 0
          ? action_seconds + options.seconds
          : (options.screenshot.empty() && options.actions.empty() ? -1.0 : action_seconds);
  std::size_t actions_done = 0;
  bool in_target = false;
  BenchFigures bench;
  std::optional<platform::sdl::SdlAudioSink> sink;
  engine::FrameClock clock;
  long frames = 0;
  int result = 0;
  while (true) {
    input.SetSteering(world.active_scene_name() == kGameScene);
    platform::sdl::PumpEvents(*window, input);
    if (input.quit_requested() || world.application().quit_requested())
      break;
    // A run without a player goes on whatever has the focus or the window's state.
    if (!unattended) {
      // Minimised or hidden is the app in the background: it waits, and the run's pause
      // window closes by itself on the way back, as on a phone.
      if (input.paused() != world.application().is_paused())
        world.SetPaused(input.paused());
      if (input.resumed())
        clock.Restart();
      if (input.paused()) {
        platform::sdl::WaitForEvents(100);
        continue;
      }
      // Still in view but another window has the keys: the run stops in its pause window, which
      // stays until the player resumes it.
      if (input.focus_lost() && world.active_scene_name() == kGameScene)
        PauseRun(world, log, true);
    }
    if (kDebugBuild && input.keys().developer_tools)
      ShowDeveloperTools(world, !DeveloperToolsShown(world));
    window->SyncScreen(world.screen());
    // The first frame is the launch's time zero in both: a fade in starts from black.
    const double step = unattended ? (frames == 0 ? 0.0 : kFixedFrame) : clock.Tick(NowSeconds());
    world.Step(step);
    services.Update(world);
    // Esc or a pad's B that no window took pauses a run, and a second one resumes it (the pause
    // window's back control takes it first).
    if (world.ui_events().back_unanswered() && world.active_scene_name() == kGameScene)
      PauseRun(world, log, !RunPauseWindowOpen(world));
    // In the menu it asks whether to quit (the question's own back control keeps the game).
    if (world.ui_events().back_unanswered() && world.active_scene_name() == kMenuScene) {
      std::string error;
      if (!CallByName(world, "Menu", "AskQuit", {}, error))
        log.Write("Desktop: cannot ask whether to quit: " + error);
    }
    // After the step, so a track a voice started on in it is asked for in the same frame.
    music.Update(world.mixer(), world.time().realtime_since_startup());
    ++frames;
    if (!asked_for_target) {
      OpenSceneThroughLoader(world, target);
      asked_for_target = true;
    }
    if (!in_target && (target.empty() || world.active_scene_name() == target)) {
      in_target = true;
      if (options.time_scale >= 0)
        world.time().SetTimeScale(static_cast<float>(options.time_scale));
    } else if (in_target)
      played_in_target += step;
    if (in_target && actions_done < options.actions.size() &&
        played_in_target >= kActionSeconds * static_cast<double>(actions_done + 1)) {
      Act(world, options.actions[actions_done++]);
    }

    renderer.SetHalfResolutionScene(prefs.GetInt("Graphics") == 0);
    const int width = world.screen().width(), height = world.screen().height();
    renderer.Draw(world, width, height);

    const bool done = in_target && stop_after >= 0 && played_in_target >= stop_after;
    if (done && !options.screenshot.empty()) {
      const std::string error =
          platform::sdl::SavePngScreenshot(device, width, height, options.screenshot);
      if (!error.empty()) {
        log.Write("Desktop: screenshot failed: " + error);
        result = 1;
      }
    }
    window->Present();
    if (frames == 1) {
      device.Finish();
      bench.first_frame_ms = (NowSeconds() - start_seconds) * 1e3;
      // Sound and gamepads come up after the first picture: nothing in the first frame needs
      // them, and a player sees the game sooner.
      input.EnableGamepads();
      if (services.vibrator)
        services.vibrator->GamepadsReady();
      sink.emplace(log, [&world](float* interleaved, std::size_t frames) {
        world.mixer().Render(interleaved, frames);
      });
    }
    if (sink)
      sink->Pump();
    if (options.after_frame)
      options.after_frame(world, played_in_target);
    if (options.bench && in_target) {
      if (played_in_target >= kBenchWarmupFrames * kFixedFrame && bench.started == 0) {
        device.Finish();
        bench.started = NowSeconds();
        bench.started_cpu = ProcessorSeconds();
      } else if (bench.started > 0) {
        ++bench.frames;
        bench.draw_calls += renderer.stats().draw_calls;
        bench.most_draw_calls = std::max(bench.most_draw_calls, renderer.stats().draw_calls);
        if (bench.frames >= options.bench_frames)
          break;
      }
    }
    if (done)
      break;
  }
  if (options.bench) {
    device.Finish();
    double resident = 0, peak = 0;
    ReadMemory(resident, peak);
    const double frame_ms =
        bench.frames > 0 ? (NowSeconds() - bench.started) * 1e3 / bench.frames : 0.0;
    const double cpu_ms =
        bench.frames > 0 ? (ProcessorSeconds() - bench.started_cpu) * 1e3 / bench.frames : 0.0;
    const int width = world.screen().width(), height = world.screen().height();
    const double floor_cpu_start = ProcessorSeconds();
    const double floor_ms = ClearAndPresentMs(device, *window, width, height, options.bench_frames);
    const double floor_cpu_ms =
        (ProcessorSeconds() - floor_cpu_start) * 1e3 / std::max(options.bench_frames, 1);
    // The space behind the interface by itself (the backdrop in the menu): the same world with
    // its canvases hidden, beside the same floor. The benchmark ends after, so they stay hidden.
    for (engine::Component* canvas : world.FindComponents(engine::Canvas::StaticClass(), false))
      canvas->object().SetActive(false);
    const double backdrop_ms =
        PlayedFrameMs(world, renderer, device, *window, width, height, options.bench_frames);
    char line[720];
    std::snprintf(line, sizeof line,
                  "first_frame_ms=%.1f frame_ms=%.2f floor_clear_present_ms=%.2f "
                  "frame_vs_floor=%.2f backdrop_frame_ms=%.2f backdrop_vs_floor=%.2f cpu_ms=%.2f "
                  "floor_cpu_ms=%.2f "
                  "draw_calls=%.1f draw_calls_max=%d "
                  "rss_mb=%.1f peak_rss_mb=%.1f size=%dx%d scene=%s renderer=%s\n",
                  bench.first_frame_ms, frame_ms, floor_ms,
                  floor_ms > 0 ? frame_ms / floor_ms : 0.0, backdrop_ms,
                  floor_ms > 0 ? backdrop_ms / floor_ms : 0.0, cpu_ms, floor_cpu_ms,
                  bench.frames > 0 ? static_cast<double>(bench.draw_calls) / bench.frames : 0.0,
                  bench.most_draw_calls, resident, peak, width, height,
                  world.active_scene_name().c_str(), device.renderer().c_str());
    out << line;
  }
  world.Quit();
  if (!prefs.Flush())
    to_stderr("Preferences: quit without saving the latest changes (" + prefs.save_error() + ")");
  return result;
}

}  // namespace starbore
