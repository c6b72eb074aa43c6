#include "app/web_game.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/by_name.h"
#include "app/local_board_view.h"
#include "app/preference_text.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/date_time.h"
#include "engine/core/frame_clock.h"
#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/text/font_face.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "language_sound/music/game_audio.h"
#include "platform/gles/gl_device.h"
#include "platform/local/event_log_file.h"
#include "platform/local/leaderboard_file.h"
#include "platform/local/local_ad_client.h"
#include "platform/local/local_analytics_client.h"
#include "platform/local/local_app_events_client.h"
#include "platform/local/local_game_services_client.h"
#include "platform/web/web_audio_sink.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_data_folder.h"
#include "platform/web/web_input.h"
#include "platform/web/web_preference_file.h"
#include "platform/web/web_services.h"
#include "scenes/art_ahead.h"
#include "scenes/game_scene.h"
#include "scenes/starbore_game.h"

namespace starbore {
namespace {

constexpr const char* kCanvas = "#canvas";
// Where the build packs resources/ and the fonts.
constexpr const char* kResources = "/resources";
constexpr const char* kFonts = "/fonts/";
// Of a 60 Hz frame, what making music may take: the rest is the game's.
constexpr std::chrono::microseconds kMusicSlice{6000};
// And what making the art ahead may take: a step begun goes to its end, so a frame can take more.
constexpr double kArtSliceSeconds = 0.006;
constexpr long kFramesBeforeMusic = 3;
// How often the data folder's changes go to the browser's storage, besides when the tab hides.
constexpr double kKeepDataSeconds = 30.0;
// The browser's one player on its own leaderboards.
constexpr const char* kPlayerId = "web:player";
constexpr const char* kPlayerName = "Player";

double NowSeconds() {
  return emscripten_get_now() / 1000.0;
}

std::unique_ptr<engine::FontFace> LoadFont(const std::string& file, const engine::Log& log) {
  std::string error;
  auto face = engine::FontFace::FromFile(file, error);
  if (!face)
    log.Write("Text: " + error + "; labels set in it will not show");
  return face;
}

// What the page's test hook reads: how the frames went, for the browser test and benchmarks.
struct FrameFigures {
  long frames = 0;
  double first_frame_ms = 0;         // since navigation, when the first frame was drawn
  int pauses = 0;                    // times the tab was hidden
  double step_after_resume_ms = -1;  // the game time of the first frame back, the last time
  // Frames while a track was made in slices: the longest time the page spent in one (what the
  // music can make a player wait), the longest wait between two (the browser's and the GPU's
  // time too) and the longest slice of music.
  long music_frames = 0;
  double longest_music_frame_ms = 0;
  double longest_music_frame_without_scene_ms = 0;  // of frames that assembled no scene
  double longest_music_interval_ms = 0;
  double longest_music_slice_ms = 0;
  // Frames that opened a scene or drew it first (its textures and glyphs go to the GPU then),
  // and frames that made art ahead.
  long scene_frames = 0;
  double longest_scene_frame_ms = 0;
  long art_frames = 0;
  double longest_art_frame_ms = 0;
  long game_frames = 0;  // frames in "Game"
  double game_seconds = 0;
  double game_work_seconds = 0;  // of those, spent in Frame itself
};

class WebGame {
 public:
  WebGame()
      : prefs_(std::make_unique<platform::web::WebPreferenceFile>(), LogLine,
               engine::PreferenceWriteMode::kSynchronous),
        music_(music::GameMusicTracks(), music::OnDemandMusic::kDefaultKeepSeconds,
               music::OnDemandMusic::Slices{kMusicSlice}),
        world_(Settings(), prefs_) {
    world_.log().AddListener(LogLine);
    log_.AddListener(LogLine);
  }

  bool Start(const std::vector<std::pair<std::string, std::string>>& prefs) {
    canvas_ = platform::web::WebCanvas::Open(kCanvas, log_);
    if (!canvas_)
      return false;
    device_.emplace(log_);
    input_.emplace(world_.input(), *canvas_, kCanvas);
    input_->SetOnHidden([](void* self) { static_cast<WebGame*>(self)->Hide(); }, this);
    InstallGame(world_, music::GameAudioWithMusic(music_.clips()));
    regular_ = LoadFont(std::string(kFonts) + "DejaVuSans.ttf", world_.log());
    bold_ = LoadFont(std::string(kFonts) + "DejaVuSans-Bold.ttf", world_.log());
    engine::RendererOptions options;
    options.fonts = {regular_.get(), bold_.get()};
    renderer_.emplace(*device_, options);

    events_.emplace(world_, platform::web::kDataFolder);
    analytics_.emplace(world_, *events_);
    app_events_.emplace(world_, *events_);
    world_.clients().SetAnalytics(&*analytics_);
    world_.clients().SetAppEvents(&*app_events_);
    share_.emplace(world_);
    world_.clients().SetShare(&*share_);
    world_.clients().SetVibrator(&vibrator_);
    ads_.emplace(world_);
    world_.clients().SetAds(&*ads_);
    boards_.emplace(
        std::string(platform::web::kDataFolder) + "/" + platform::local::LeaderboardFile::kFileName,
        [this](std::string_view line) { world_.log().Write(line); });
    boards_->SetOnWritten([this] { platform::web::KeepDataFolder(log_); });
    games_.emplace(world_, *boards_, platform::local::LocalPlayer{kPlayerId, kPlayerName});
    games_->SetBoardView(
        [this](const std::string& board) { ShowLocalBoard(world_, *boards_, kPlayerId, board); });
    world_.clients().SetGames(&*games_);
    world_.application().SetPlatform(engine::RuntimePlatform::kWeb);
    world_.application().SetSystemLanguage(platform::web::PreferredLanguage());
    world_.application().SetUrlOpener(platform::web::OpenInNewTab);
    // The daily bonus and the reminders count the player's own days: the browser's local time.
    world_.SetNowSource(engine::LocalNow);

    sink_.emplace([this](float* interleaved, std::size_t frames) {
      world_.mixer().Render(interleaved, frames);
    });
    canvas_->SyncScreen(world_.screen());
    world_.OpenScene(kFirstScene);
    for (const auto& [key, value] : prefs)
      SetPreferenceFromText(prefs_, key, value);
    return true;
  }

  void Frame() {
    const double started = NowSeconds();
    if (input_->paused() != world_.application().is_paused())
      world_.SetPaused(input_->paused());
    const bool resumed = input_->resumed();
    if (resumed) {
      clock_.Restart();
      sink_->SetSuspended(false);
    }
    if (input_->paused()) {
      input_->EndFrame();
      return;
    }
    input_->BeginFrame();
    canvas_->SyncScreen(world_.screen());
    // The device's setting can change while the page is open.
    world_.application().SetReducedMotionWished(platform::web::ReducedMotionWished());
    const double step = clock_.Tick(started);
    // The launch's first frames link the GPU programs and lay out the first glyphs; the menu's
    // music is made after them, while "Loading" waits, so no frame pays for both.
    if (figures_.frames == kFramesBeforeMusic)
      music_.MakeAhead("MenuMusic");
    const bool was_making_music = music_.making();
    const std::uint64_t tracks_made_before = music_.tracks_made();
    const std::string scene_before = world_.active_scene_name();
    world_.Step(step);
    const bool switched_scene = world_.active_scene_name() != scene_before;
    // Esc that no window took pauses a run, and a second one resumes it (the pause window's back
    // control takes it first).
    if (world_.ui_events().back_unanswered() && world_.active_scene_name() == kGameScene)
      PauseRun(world_, log_, !RunPauseWindowOpen(world_));
    const double music_started = NowSeconds();
    music_.Update(world_.mixer(), world_.time().realtime_since_startup());
    const double music_seconds = NowSeconds() - music_started;
    const bool making_music = was_making_music || music_.tracks_made() != tracks_made_before;
    // The art is made from the same frame as the music, in the frames that open no scene.
    const bool made_art =
        figures_.frames >= kFramesBeforeMusic && !switched_scene && !art_ahead_.Made(world_);
    if (made_art) {
      const double art_until = NowSeconds() + kArtSliceSeconds;
      art_ahead_.Make(world_, [art_until] { return NowSeconds() < art_until; });
    }

    if (started - data_kept_at_ >= kKeepDataSeconds) {
      platform::web::KeepDataFolder(log_);
      data_kept_at_ = started;
    }
    renderer_->SetHalfResolutionScene(prefs_.GetInt("Graphics") == 0);
    renderer_->Draw(world_, canvas_->width(), canvas_->height());
    sink_->Pump();
    input_->EndFrame();

    const double finished = NowSeconds();
    if (resumed)
      figures_.step_after_resume_ms = step * 1e3;
    if (figures_.frames++ == 0)
      figures_.first_frame_ms = finished * 1e3;
    if (making_music) {
      ++figures_.music_frames;
      figures_.longest_music_frame_ms =
          std::max(figures_.longest_music_frame_ms, (finished - started) * 1e3);
      if (!switched_scene) {
        figures_.longest_music_frame_without_scene_ms =
            std::max(figures_.longest_music_frame_without_scene_ms, (finished - started) * 1e3);
      }
      figures_.longest_music_interval_ms = std::max(figures_.longest_music_interval_ms, step * 1e3);
      figures_.longest_music_slice_ms =
          std::max(figures_.longest_music_slice_ms, music_seconds * 1e3);
    }
    const double frame_ms = (finished - started) * 1e3;
    if (switched_scene || drawn_first_) {
      ++figures_.scene_frames;
      figures_.longest_scene_frame_ms = std::max(figures_.longest_scene_frame_ms, frame_ms);
    }
    drawn_first_ = switched_scene;
    if (made_art) {
      ++figures_.art_frames;
      figures_.longest_art_frame_ms = std::max(figures_.longest_art_frame_ms, frame_ms);
    }
    if (world_.active_scene_name() == kGameScene) {
      ++figures_.game_frames;
      figures_.game_seconds += step;
      figures_.game_work_seconds += finished - started;
    }
  }

  // The tab went away, maybe for good: the run pauses and everything is saved now, inside the
  // browser's event, while the page still may.
  void Hide() {
    ++figures_.pauses;
    world_.SetPaused(true);
    prefs_.Flush();
    platform::web::KeepDataFolder(log_);
    sink_->SetSuspended(true);
  }

  std::string State() {
    const nlohmann::json state = {
        {"scene", world_.active_scene_name()},
        {"frames", figures_.frames},
        {"paused", world_.application().is_paused()},
        {"pauses", figures_.pauses},
        {"step_after_resume_ms", figures_.step_after_resume_ms},
        {"first_frame_ms", figures_.first_frame_ms},
        {"audio_running", sink_ && sink_->running()},
        {"reduce_motion", engine::ReduceMotion(prefs_, world_.application())},
        {"music_frames", figures_.music_frames},
        {"longest_music_frame_ms", figures_.longest_music_frame_ms},
        {"longest_music_frame_without_scene_ms", figures_.longest_music_frame_without_scene_ms},
        {"longest_music_interval_ms", figures_.longest_music_interval_ms},
        {"longest_music_slice_ms", figures_.longest_music_slice_ms},
        {"scene_frames", figures_.scene_frames},
        {"longest_scene_frame_ms", figures_.longest_scene_frame_ms},
        {"art_frames", figures_.art_frames},
        {"longest_art_frame_ms", figures_.longest_art_frame_ms},
        {"game_frames", figures_.game_frames},
        {"game_seconds", figures_.game_seconds},
        {"game_work_seconds", figures_.game_work_seconds},
        {"width", canvas_ ? canvas_->width() : 0},
        {"height", canvas_ ? canvas_->height() : 0},
    };
    return state.dump();
  }

  // Where the object at `path` (a name or "Root/Child/...") is on the page, in CSS pixels from
  // the top-left corner, for a test to tap it.
  std::string Locate(const char* path) {
    const engine::Object* object = world_.FindByPath(path);
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !canvas_)
      return nlohmann::json({{"error", std::string("no interface object ") + path}}).dump();
    const engine::Rect box = rect->ScreenRect();
    const double ratio = canvas_->pixel_ratio();
    return nlohmann::json({{"x", box.x / ratio},
                           {"y", (canvas_->height() - box.y - box.height) / ratio},
                           {"width", box.width / ratio},
                           {"height", box.height / ratio},
                           {"active", object->IsActiveInHierarchy()}})
        .dump();
  }

  // Calls `method` of the first active `class_name` by name, with one whole number or none
  // (`has_argument` 0), as the interface's bindings do.
  std::string Call(const char* class_name, const char* method, int has_argument, int argument) {
    const engine::Value arguments[] = {engine::Value(argument)};
    std::string error;
    const bool called =
        CallByName(world_, class_name, method,
                   std::span<const engine::Value>(arguments, has_argument ? 1 : 0), error);
    return called ? "{}" : nlohmann::json({{"error", error}}).dump();
  }

  // The world pose of the object at `path`: position and Euler angles in degrees.
  std::string Pose(const char* path) {
    const engine::Object* object = world_.FindByPath(path);
    if (!object)
      return nlohmann::json({{"error", std::string("no object ") + path}}).dump();
    const engine::Vec3 p = object->node().position(), e = object->node().euler();
    return nlohmann::json({{"position", {p.x, p.y, p.z}}, {"euler", {e.x, e.y, e.z}}}).dump();
  }

  // A stored preference as the store holds it now (absent keys read as the zero value).
  std::string Preference(const char* key) {
    const auto& entries = prefs_.Entries();
    const auto found = entries.find(key);
    nlohmann::json value;
    if (found != entries.end()) {
      std::visit([&](const auto& held) { value = held; }, found->second);
    }
    return nlohmann::json({{"value", value}}).dump();
  }

  // Opens a link as the game's own controls do; false when it was refused.
  bool OpenUrl(const char* url) { return world_.application().OpenUrl(url); }

  std::string Probe(const char* class_name, const char* field) {
    const engine::Value value = GetByName(world_, class_name, field);
    if (value.IsNull())
      return nlohmann::json({{"error", std::string("no active ") + class_name + " with " + field}})
          .dump();
    nlohmann::json json;
    if (const bool* b = value.As<bool>())
      json = *b;
    else if (const std::int64_t* i = value.As<std::int64_t>())
      json = *i;
    else if (const double* d = value.As<double>())
      json = *d;
    else if (const std::string* s = value.As<std::string>())
      json = *s;
    else if (const engine::Vec3* v = value.As<engine::Vec3>())
      json = {v->x, v->y, v->z};
    else
      json = {{"kind", value.KindName()}};
    return nlohmann::json({{"value", json}}).dump();
  }

 private:
  static void LogLine(std::string_view line) {
    emscripten_log(EM_LOG_CONSOLE, "%.*s", static_cast<int>(line.size()), line.data());
  }

  static engine::WorldSettings Settings() {
    engine::WorldSettings settings;
    settings.resources_root = kResources;
    return settings;
  }

  engine::PreferenceStore prefs_;
  music::OnDemandMusic music_;
  engine::World world_;
  engine::Log log_;
  engine::FrameClock clock_;
  std::unique_ptr<platform::web::WebCanvas> canvas_;
  std::optional<platform::gles::GlDevice> device_;
  std::optional<platform::web::WebInput> input_;
  std::unique_ptr<engine::FontFace> regular_, bold_;
  std::optional<engine::Renderer> renderer_;
  std::optional<platform::local::EventLogFile> events_;
  std::optional<platform::local::LocalAnalyticsClient> analytics_;
  std::optional<platform::local::LocalAppEventsClient> app_events_;
  std::optional<platform::web::WebShareClient> share_;
  platform::web::WebVibrator vibrator_;
  std::optional<platform::local::LocalAdClient> ads_;
  std::optional<platform::local::LeaderboardFile> boards_;
  std::optional<platform::local::LocalGameServicesClient> games_;
  std::optional<platform::web::WebAudioSink> sink_;
  double data_kept_at_ = 0;
  ArtAhead art_ahead_;
  bool drawn_first_ = false;  // this frame draws a scene the last one opened
  FrameFigures figures_;
};

// The page's one game; it lives as long as the page.
WebGame* game = nullptr;

}  // namespace

// The test hook's entry points: the page's script turns their JSON into objects.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starbore_state() {
  static std::string text;
  text = game ? game->State() : "{}";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* starbore_probe(const char* class_name,
                                                           const char* field) {
  static std::string text;
  text = game ? game->Probe(class_name, field) : "{}";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* starbore_locate(const char* path) {
  static std::string text;
  text = game ? game->Locate(path) : "{}";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* starbore_call(const char* class_name,
                                                          const char* method, int has_argument,
                                                          int argument) {
  static std::string text;
  text = game ? game->Call(class_name, method, has_argument, argument) : "{}";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* starbore_pose(const char* path) {
  static std::string text;
  text = game ? game->Pose(path) : "{}";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* starbore_preference(const char* key) {
  static std::string text;
  text = game ? game->Preference(key) : "{}";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* starbore_open_url(const char* url) {
  static std::string text;
  text = nlohmann::json({{"opened", game && game->OpenUrl(url)}}).dump();
  return text.c_str();
}

bool StartWebGame(const std::vector<std::pair<std::string, std::string>>& prefs) {
  game = new WebGame();
  if (!game->Start(prefs))
    return false;
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebGame*>(self)->Frame(); }, game, 0,
                               false);
  return true;
}

}  // namespace starbore
