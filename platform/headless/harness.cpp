/*
 * Runs a game without a window, one frame at a time, and lets a test inspect and change its
 * objects, interface, audio, outside services, input and preferences. Launch and Relaunch check
 * their options, end the previous world and go through StartWorld, which connects clock, journal,
 * preferences and fakes before the game installs and its first scene opens. Step, Advance and
 * StepUntil share StepOnce for each frame. Calls that need a live game go through RunningWorld,
 * which throws when there is none, while mistakes such as a wrong path come back as a failed
 * Status or Result. EndWorld saves the last report, clock reading and events, so these can still
 * be read afterwards.
 */
#include "platform/headless/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/anim/animator.h"
#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/class_info.h"
#include "engine/core/field_codec.h"
#include "engine/core/world.h"
#include "engine/engine_classes.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "platform/headless/component_lookup.h"
#include "platform/headless/fake_clients.h"
#include "platform/headless/json_value.h"
#include "platform/headless/object_path.h"
#include "platform/headless/preference_store_factory.h"
#include "platform/headless/scene_values.h"

namespace platform::headless {
namespace {

// Mix frames rendered per call of the headless audio sink; a longer frame takes several calls.
constexpr std::size_t kAudioChunkFrames = 1024;
// Test clips: a quiet tone, well below the game's own sounds.
constexpr double kClipToneHz = 440;
constexpr float kClipToneAmplitude = 0.05f;

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string Seconds(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// Frame counts from seconds: a tolerance keeps 1.0 / (1 / 60.0) at 60 frames, not 61. Counts past
// what an int holds are refused rather than cut short.
long FramesFor(double seconds, double frame_seconds) {
  // The negated comparison makes NaN count as no time, just like zero and negative values.
  if (!(seconds > 0))
    return 0;
  // Rounds up, so at least the time asked for passes: 0.1 s at 0.04 s a frame is 2.5 frames and
  // gives 3.
  const double frames = std::ceil(seconds / frame_seconds - 1e-9);
  if (!(frames <= std::numeric_limits<int>::max())) {
    throw std::out_of_range(Seconds(seconds) + " s at a frame time of " + Seconds(frame_seconds) +
                            " s is more than " + std::to_string(std::numeric_limits<int>::max()) +
                            " frames");
  }
  return static_cast<long>(frames);
}

// Whether two spellings name the same folder ("data", "./data/", a link to it).
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  // The error_code form answers false instead of throwing when the folders cannot be compared on
  // disk, for instance because one does not exist yet; the spellings decide then.
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error))
    return true;
  auto plain = [](const std::filesystem::path& path) {
    // A normalised path that ends in a slash has no file name, so "./data/" becomes "data/" and is
    // cut to "data" before the comparison.
    std::filesystem::path normal = path.lexically_normal();
    return normal.has_filename() || !normal.has_parent_path() ? normal : normal.parent_path();
  };
  return plain(a) == plain(b);
}

// No step at all passes, and so does 0, which makes the clock stand still. NaN fails both
// comparisons and is refused.
Status CheckClockStep(std::optional<double> step) {
  if (step && !(*step >= 0 && *step <= kMaxClockStepSeconds)) {
    return Fail("a clock step is 0 to " +
                std::to_string(static_cast<std::int64_t>(kMaxClockStepSeconds)) +
                " seconds, up to a leap year");
  }
  return {};
}

// mkdtemp writes the name it chose over the X's in `pattern`, so afterwards the string is the path
// of the new folder.
Result<std::filesystem::path> MakeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "starbore-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return Fail("cannot make a temporary data folder under " + pattern);
  return std::filesystem::path(pattern);
}

// Walks the tree with parents before children and leaves out an object being removed together with
// everything below it. Active and inactive matches go to separate lists, so that callers can put
// the active ones first while each list keeps tree order.
void AddObjects(engine::Object& object, std::vector<engine::Object*>& active,
                std::vector<engine::Object*>& inactive,
                const std::function<bool(engine::Object&)>& take) {
  if (object.IsPendingDestroy())
    return;
  if (take(object))
    (object.IsActiveInHierarchy() ? active : inactive).push_back(&object);
  for (const auto& child : object.children())
    AddObjects(*child, active, inactive, take);
}

// Every audio channel on `object` and below it, in tree order, skipping objects being removed.
void AddChannels(const engine::Object& object, std::vector<const engine::AudioChannel*>& out) {
  if (object.IsPendingDestroy())
    return;
  for (const auto& component : object.components()) {
    if (const auto* channel = dynamic_cast<const engine::AudioChannel*>(component.get()))
      out.push_back(channel);
  }
  for (const auto& child : object.children())
    AddChannels(*child, out);
}

// The field of a behaviour on the channel's object or its parent that refers to the channel:
// "Field", or "Field[i]" for an element of a list. A reference names an object's first channel,
// so only that one can be named.
std::optional<std::string> FieldNaming(const engine::AudioChannel& channel) {
  const engine::Object& holder = channel.object();
  if (holder.GetComponent<engine::AudioChannel>() != &channel)
    return std::nullopt;
  const std::string& type = engine::AudioChannel::StaticClass().name;
  auto refers = [&holder](const engine::Value& value) {
    const engine::ObjectValue* reference = value.As<engine::ObjectValue>();
    return reference && reference->object == &holder;
  };
  // The channel's own object is searched before its parent, so a field there wins. A parent whose
  // list field `channels` refers to this object at index 2 gives "channels[2]".
  for (const engine::Object* owner :
       std::initializer_list<const engine::Object*>{&holder, holder.parent()}) {
    if (!owner)
      continue;
    for (const auto& component : owner->components()) {
      // Starts at the component's actual class and goes up its bases, so inherited fields are
      // found too.
      for (const engine::ClassInfo* cls = &component->Class(); cls; cls = cls->base) {
        for (const engine::FieldInfo& field : cls->fields) {
          if (field.is_static)
            continue;
          const std::string field_type = field.type_name();
          if (field_type == type) {
            if (refers(field.get(component.get())))
              return field.name;
          } else if (ElementTypeName(field_type) == type) {
            // `items` points into this value, so it has to stay in a local for as long as the loop
            // runs.
            const engine::Value list = field.get(component.get());
            const engine::ValueList* items = list.As<engine::ValueList>();
            for (std::size_t i = 0; items && i < items->size(); ++i) {
              if (refers((*items)[i]))
                return field.name + "[" + std::to_string(i) + "]";
            }
          }
        }
      }
    }
  }
  return std::nullopt;
}

// A channel without a clip leaves `clip` and `clip_seconds` at their defaults.
ChannelInfo DescribeChannel(const engine::AudioChannel& channel) {
  ChannelInfo info;
  info.path = ObjectPath(channel.object());
  info.component = FieldNaming(channel);
  if (const auto& clip = channel.clip()) {
    info.clip = clip->name();
    info.clip_seconds = clip->seconds();
  }
  info.playing = channel.IsPlaying();
  info.time = channel.time();
  info.volume = channel.volume();
  info.pitch = channel.pitch();
  info.enabled = channel.enabled();
  info.loop = channel.loop();
  return info;
}

// A handler on any ancestor counts, so a label inside a button passes if the button has an enabled
// handler. A disabled handler does not end the search; the walk goes on to the root.
bool TakesPointerEvents(const engine::Object& element) {
  for (const engine::Object* o = &element; o; o = o->parent()) {
    for (const auto& component : o->components()) {
      if (dynamic_cast<const engine::PointerHandler*>(component.get()) && component->enabled())
        return true;
    }
  }
  return false;
}

// The last branch takes whatever is neither int nor float to be a string; std::get would throw if
// PreferenceValue gained a fourth kind. The frame is left for the caller to fill in, as there is
// no world to ask here.
engine::JournalEvent PrefEvent(std::string_view key, const engine::PreferenceValue& value) {
  engine::JournalEvent event{engine::JournalEvent::Kind::kPref};
  event.text = std::string(key);
  if (const int* i = std::get_if<int>(&value)) {
    event.detail = "int";
    event.value = *i;
  } else if (const float* f = std::get_if<float>(&value)) {
    event.detail = "float";
    event.value = *f;
  } else {
    event.detail = "string";
    event.value = std::get<std::string>(value);
  }
  return event;
}

}  // namespace

// Two samples for each mix frame: 2048 values for a chunk of 1024, the largest piece PullAudio
// renders at once.
Harness::Harness(GameDefinition game)
    : game_(std::move(game)), audio_buffer_(2 * kAudioChunkFrames) {}

// The world ends first, because the game's quit code may still use the preferences in the folder
// that is removed next.
Harness::~Harness() {
  EndWorld(true);
  RemoveTemporaryFolder();
}

// Tells how this source was built, by NDEBUG, and has nothing to do with the launch options.
const char* Harness::BuildKind() {
#ifdef NDEBUG
  return "release";
#else
  return "debug";
#endif
}

// --- Life cycle ----------------------------------------------------------------------------

Status Harness::CheckOptions(const LaunchOptions& options) const {
  // The negated form also refuses NaN, which a plain `<` would let through.
  if (!(options.frame_seconds >= kMinFrameSeconds))
    return Fail("frame_time must be at least " + Seconds(kMinFrameSeconds) + " seconds");
  if (options.fixed_seconds && !(*options.fixed_seconds >= kMinFixedSeconds))
    return Fail("fixed_time must be at least " + Seconds(kMinFixedSeconds) + " seconds");
  if (options.screen.width < 0 || options.screen.height < 0)
    return Fail("screen sizes cannot be negative");
  if (Status step = CheckClockStep(options.clock_step); !step)
    return step;
  for (const auto& [name, seconds] : options.clips) {
    if (name.empty())
      return Fail("a test clip needs a name");
    if (!(seconds > 0 && seconds <= kMaxClipSeconds)) {
      return Fail("test clip \"" + name + "\" must last above 0 and up to " +
                  std::to_string(static_cast<int>(kMaxClipSeconds)) + " seconds");
    }
  }
  // The fakes' state kinds never change, so a running game's fakes can check the next one's.
  if (fakes_) {
    for (const auto& [service, changes] : options.services) {
      if (std::string error = fakes_->CheckChanges(service, changes); !error.empty())
        return Fail(error);
    }
  }
  // Scene and class names can be checked before anything ends once the game has been installed,
  // and the values' types too while a world is running to decode them in.
  if (!scene_names_.empty())
    return CheckSceneValues(options.scene_values, scene_names_, world_.get());
  return {};
}

// Options and folder are dealt with before EndWorld, so a launch refused for either leaves the
// running game as it was. A failure after that, inside StartWorld, leaves no game running.
Status Harness::Launch(LaunchOptions options) {
  if (Status checked = CheckOptions(options); !checked)
    return checked;
  std::filesystem::path folder;
  bool temporary = options.data_dir.empty();
  if (temporary) {
    Result<std::filesystem::path> made = MakeTemporaryFolder();
    if (!made)
      return Fail(made.error());
    folder = *made;
  } else {
    folder = options.data_dir;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
      return Fail("cannot make the data folder " + folder.string() + ": " + error.message());
  }
  EndWorld(true);
  if (folder != data_dir_)
    RemoveTemporaryFolder();
  // Must be set before OpenPrefs, since prefs_path() is built from `data_dir_`.
  data_dir_ = folder;
  data_dir_is_temporary_ = temporary;
  // EndWorld has just added the old world's events here. A launch drops them and begins a new
  // record, while Relaunch keeps them so that event indexes run on.
  ended_events_.clear();
  OpenPrefs();
  const engine::DateTime now = options.now.value_or(kDefaultNow);
  Status started = StartWorld(std::move(options), now);
  if (!started)
    prefs_.reset();
  return started;
}

Status Harness::Relaunch(LaunchOptions options) {
  if (!launched())
    return Fail("nothing to relaunch: launch first");
  // An empty folder means the current one is kept; a named one is accepted only if it is the same
  // folder under any spelling.
  if (!options.data_dir.empty() && !SameFolder(options.data_dir, data_dir_)) {
    return Fail("relaunch keeps the data folder " + data_dir_.string() +
                "; launch to use another one");
  }
  if (Status checked = CheckOptions(options); !checked)
    return checked;
  // Without a given time the clock goes on from where the last game left it, rather than going
  // back to kDefaultNow. If that game has already quit, Now answers with the reading saved at its
  // end.
  const engine::DateTime now = options.now ? *options.now : Now();
  EndWorld(true);
  // As a restarted process would: whatever reached the disk is what the next launch reads.
  OpenPrefs();
  return StartWorld(std::move(options), now);
}

// Repeats the last launch from `options_`, including a frame time or clock step changed since.
// StartWorld stored its starting time in `now`, so that has to be cleared or the clock would jump
// back to it.
Status Harness::Relaunch() {
  LaunchOptions options = options_;
  options.now.reset();
  return Relaunch(std::move(options));
}

// Does nothing, and succeeds, when no game is running. The game has ended even if the flush fails;
// the failure only reports that the preferences were not written.
Status Harness::Quit() {
  if (!running())
    return {};
  EndWorld(true);
  if (!prefs_->Flush())
    return Fail("quit without saving the preferences: " + prefs_->save_error());
  return {};
}

void Harness::OpenPrefs() {
  // The old store is let go before the new one opens, so two stores do not hold the same file at
  // once.
  prefs_.reset();
  prefs_load_log_.clear();
  // While the store loads there is no world yet, so its lines are held back for StartWorld to
  // write to the new world's log. The latest line is also kept, because SetPref returns it as the
  // reason when the store refuses a value.
  prefs_ = OpenPreferenceStore(prefs_path(), [this](std::string_view line) {
    last_prefs_line_ = line;
    if (world_) {
      world_->log().Write(line);
    } else {
      prefs_load_log_.emplace_back(line);
    }
  });
}

// The order matters: listeners, clock and fakes are in place before the game installs, the
// launch's own overrides come after the install, and the first scene opens last. `now` is passed
// separately because Launch and Relaunch choose different defaults for it.
Status Harness::StartWorld(LaunchOptions options, engine::DateTime now) {
  engine::WorldSettings settings;
  settings.resources_root = game_.resources_root;
  settings.seed = options.seed;
  world_ = std::make_unique<engine::World>(settings, *prefs_);
  engine::World& world = *world_;
  world.journal().SetRecording(options.record_events);
  // `log_listener_` is looked up for each line, so one set after the launch is served as well.
  world.log().AddListener([this](std::string_view line) {
    if (log_listener_)
      log_listener_(line);
  });
  // Lines the store wrote while loading, before there was a world to log to.
  for (const std::string& line : prefs_load_log_)
    world.log().Write(line);
  prefs_load_log_.clear();
  engine::Application& application = world.application();
  application.SetPlatform(options.platform);
  application.SetSystemLanguage(options.system_language);
  // Headless there is no system to hand links to: the record is where they go.
  application.SetUrlOpener([&world](const std::string& url) {
    engine::JournalEvent event{engine::JournalEvent::Kind::kLink};
    event.text = url;
    event.frame = world.frame();
    world.journal().Add(std::move(event));
  });
  world.screen().SetSize(options.screen.width, options.screen.height);
  world.screen().SetResolutions(options.resolutions);
  // A size or resolution list still waiting from the last game must not reach this one.
  pending_size_.reset();
  pending_resolutions_.reset();
  clock_base_ = now;
  clock_base_unscaled_ = 0;
  clock_step_ = options.clock_step;
  clock_stepped_ = 0;
  // With a clock step, every time the game asks moves the clock on after the answer: a step of 2
  // gives the base, then base + 2, then base + 4. Harness::Now goes to ClockReading directly, so a
  // test can look without moving it.
  world.SetNowSource([this] {
    const engine::DateTime reading = ClockReading();
    if (clock_step_)
      clock_stepped_ += *clock_step_;
    return reading;
  });
  // The store outlives the world this observer refers to, so EndWorld has to take the observer off
  // again.
  prefs_->SetWriteObserver([&world](std::string_view key, const engine::PreferenceValue& value) {
    if (!world.journal().recording())
      return;
    engine::JournalEvent event = PrefEvent(key, value);
    event.frame = world.frame();
    world.journal().Add(std::move(event));
  });
  for (const auto& [path, text] : options.resources)
    world.resources().Replace(path, text);
  audio_frames_due_ = 0;
  // Before the game installs, so that its creation steps already reach the fakes.
  fakes_ = std::make_unique<FakeClients>(world);
  for (const auto& [service, changes] : options.services) {
    if (std::string error = fakes_->SetState(service, changes); !error.empty()) {
      // No quit is sent, as the game has not begun. EndWorld leaves the state at kQuit, so it is
      // set to kIdle afterwards.
      EndWorld(false);
      state_ = State::kIdle;
      return Fail(error);
    }
  }

  engine::RegisterEngineClasses();
  if (game_.install)
    game_.install(world);
  // Has to follow the install, which may set the game's own physics step; the launch's value wins.
  if (options.fixed_seconds)
    world.time().SetFixedDeltaTime(*options.fixed_seconds);
  // After the game's own assets: a test clip of a name the game uses replaces the game's.
  for (const auto& [name, seconds] : options.clips)
    world.assets().Add(engine::MakeTone(name, seconds, kClipToneHz, kClipToneAmplitude));
  // Kept after this world ends, so that the next launch can check its scene names before it ends
  // anything.
  scene_names_ = world.SceneNames();

  // CheckOptions had no scene names to compare with on a first launch, so the values are checked
  // here against the installed game.
  Status ready = CheckSceneValues(options.scene_values, scene_names_, &world);
  if (ready && !world.HasScene(game_.first_scene))
    ready = Fail("the game has no first scene \"" + game_.first_scene + "\"");
  if (!ready) {
    EndWorld(false);
    state_ = State::kIdle;
    return ready;
  }

  // Fills in what was left open, so that `options_` describes this launch in full. With the folder
  // stored, Relaunch() finds a temporary one again too.
  options.now = now;
  options.data_dir = data_dir_.string();
  options_ = std::move(options);
  // Set after `options_` is stored, because the hook reads its values from there. It serves each
  // scene the world builds, not just the first, and a scene without an entry is left as built.
  world.SetSceneBuiltHook([this](engine::Scene& scene) {
    auto values = options_.scene_values.find(scene.name());
    if (values != options_.scene_values.end())
      ApplySceneValues(values->second, scene, *world_);
  });
  state_ = State::kRunning;
  world.OpenScene(game_.first_scene);
  return {};
}

// Ends the world and keeps what can be asked about it later. With `quit` set, a running game first
// gets its quit call; StartWorld passes false for a game that never began. A second call finds no
// world and returns, so the destructor may follow a Quit.
void Harness::EndWorld(bool quit) {
  if (!world_)
    return;
  if (quit && running())
    world_->Quit();
  // These copies are taken after the game's quit code has run, so its last events are included,
  // and before the world they are read from is gone.
  clock_at_end_ = ClockReading();
  report_at_end_ = Report();
  const auto& events = world_->journal().events();
  ended_events_.insert(ended_events_.end(), events.begin(), events.end());
  // Taken down in order of dependence: the observer refers to the world and the store lives on,
  // and the fakes hold a pointer to the world, so both go before it.
  prefs_->SetWriteObserver({});
  fakes_.reset();
  world_.reset();
  state_ = State::kQuit;
}

// Removes only a folder the harness made itself; one named by `data_dir` is left alone. Errors are
// dropped, and with the flag cleared a second call does nothing.
void Harness::RemoveTemporaryFolder() {
  if (!data_dir_is_temporary_)
    return;
  std::error_code ignored;
  std::filesystem::remove_all(data_dir_, ignored);
  data_dir_is_temporary_ = false;
}

// Calling without a game is a mistake in the test's own order of calls, so it throws instead of
// returning a failed Status.
engine::World& Harness::RunningWorld() const {
  if (!running())
    throw std::logic_error("the game is not running: launch it first");
  return *world_;
}

// --- Time ----------------------------------------------------------------------------------

void Harness::StepOnce() {
  engine::Screen& screen = world_->screen();
  // The platform honours the game's resolution requests; what the test reports wins.
  for (const engine::ResolutionRequest& request : screen.TakeRequests()) {
    screen.SetSize(request.width, request.height);
    screen.SetFullScreen(request.fullscreen);
  }
  // Applied after the game's requests, so the test's size overrides one asked for in the same
  // frame. It is cleared below, which lets a later request change the size again.
  if (pending_size_)
    screen.SetSize(pending_size_->width, pending_size_->height);
  if (pending_resolutions_)
    screen.SetResolutions(std::move(*pending_resolutions_));
  pending_size_.reset();
  pending_resolutions_.reset();
  world_->Step(options_.frame_seconds);
  // Follows the world's step, so that what the frame did to the mixer counts for that same frame's
  // audio.
  PullAudio();
}

void Harness::PullAudio() {
  // The fraction of a mix frame a frame time leaves over is carried to the next frame. A frame
  // lasts no longer for the audio than for the world.
  audio_frames_due_ += std::min(options_.frame_seconds, engine::Time::kMaximumFrameSeconds) *
                       engine::AudioClip::kSampleRateHz;
  // If 735.4 frames are due, 735 are mixed now and 0.4 waits for the next call; rounding every
  // time would let the audio drift away from the world's time.
  auto frames = static_cast<std::size_t>(audio_frames_due_);
  audio_frames_due_ -= static_cast<double>(frames);
  engine::AudioMixer& mixer = world_->mixer();
  // The mixer still learns how many frames have passed, but no samples are produced, which is why
  // AudioRms refuses in this mode.
  if (!options_.mix_audio) {
    mixer.Advance(frames);
    return;
  }
  // The buffer holds one chunk, so 2500 frames are rendered as 1024, 1024 and 452. Each chunk
  // overwrites the one before, as only the mixer's own record of the sound is used later.
  while (frames > 0) {
    const std::size_t chunk = std::min(frames, kAudioChunkFrames);
    mixer.Render(audio_buffer_.data(), chunk);
    frames -= chunk;
  }
}

// Runs up to `frames` frames and stops early when the game asks to quit, leaving the rest out.
// Zero or a negative count steps nothing and just reports.
FrameReport Harness::Step(int frames) {
  RunningWorld();
  for (int i = 0; i < frames; ++i) {
    StepOnce();
    if (world_->application().quit_requested()) {
      // Taken while the world still runs, then marked, so that the caller can tell an early end
      // from a full run.
      FrameReport report = Report();
      report.quit = true;
      // A store that could not be written out has said so in the log.
      (void)Quit();
      return report;
    }
  }
  return Report();
}

FrameReport Harness::Advance(double seconds) {
  RunningWorld();
  // The cast to int loses nothing, because FramesFor throws for a count past what an int holds.
  return Step(static_cast<int>(FramesFor(seconds, options_.frame_seconds)));
}

// Tests the condition once before the first frame and again after each, so a `max_seconds` of 0 is
// a single check. False means either that the time ran out or that the game quit. Once the game
// has ended `reached` is not called again, as it may look at a world that is gone.
bool Harness::StepUntil(const std::function<bool()>& reached, double max_seconds) {
  RunningWorld();
  if (reached())
    return true;
  const long limit = FramesFor(max_seconds, options_.frame_seconds);
  for (long i = 0; i < limit && running(); ++i) {
    Step(1);
    if (running() && reached())
      return true;
  }
  return false;
}

// After the world has ended this gives the copy EndWorld saved; EndWorld itself calls it while the
// world is still there.
FrameReport Harness::Report() const {
  if (!world_)
    return report_at_end_;
  engine::World& w = *world_;
  FrameReport report;
  report.frame = w.frame();
  report.time = w.time().time();
  report.real_time = w.time().unscaled_time();
  report.time_scale = w.time().time_scale();
  report.scene = w.active_scene_name();
  return report;
}

void Harness::SetTimeScale(float scale) {
  RunningWorld().time().SetTimeScale(scale);
}

Status Harness::SetFrameTime(double seconds) {
  RunningWorld();
  if (!(seconds >= kMinFrameSeconds))
    return Fail("the frame time must be at least " + Seconds(kMinFrameSeconds) + " seconds");
  // Stored in the launch options, where StepOnce and PullAudio read it from the next frame on and
  // where Relaunch() picks it up.
  options_.frame_seconds = seconds;
  return {};
}

void Harness::SetScreen(engine::Resolution size,
                        std::optional<std::vector<engine::Resolution>> resolutions) {
  RunningWorld();
  // Held until the next StepOnce, so the game does not see its screen change between frames. Of
  // two calls before a step the later size wins, while a call without resolutions leaves an
  // earlier list waiting.
  pending_size_ = size;
  if (resolutions)
    pending_resolutions_ = std::move(resolutions);
}

Status Harness::LoadScene(std::string_view name) {
  engine::World& world = RunningWorld();
  if (!world.HasScene(name))
    return Fail("there is no scene \"" + std::string(name) + "\"");
  world.LoadScene(name);
  return {};
}

Status Harness::SetClock(engine::DateTime now, std::optional<double> step) {
  if (Status checked = CheckClockStep(step); !checked)
    return checked;
  clock_base_ = now;
  // The clock counts on from this moment rather than from the launch: set at 12 s of unscaled
  // time, it reads `now` plus 3 s once that time reaches 15 s.
  clock_base_unscaled_ = RunningWorld().time().unscaled_time();
  clock_step_ = step;
  clock_stepped_ = 0;
  // Carried in the options so that Relaunch() keeps the step. The time needs no copy, since a
  // relaunch goes on from the current reading.
  options_.clock_step = step;
  return {};
}

engine::DateTime Harness::Now() const {
  return running() ? ClockReading() : clock_at_end_;
}

engine::DateTime Harness::ClockReading() const {
  // With a step set, frames do not move the clock at all; only the readings counted in
  // `clock_stepped_` do.
  if (clock_step_)
    return clock_base_.PlusSeconds(clock_stepped_);
  // Frame times summed in doubles land a hair below whole seconds; the clock must not lag a
  // second behind for it.
  constexpr double kTolerance = 1e-6;
  return clock_base_.PlusSeconds(world_->time().unscaled_time() - clock_base_unscaled_ +
                                 kTolerance);
}

void Harness::SetPaused(bool paused) {
  RunningWorld().SetPaused(paused);
}

Status Harness::HoldLoad(std::string scene, float progress) {
  engine::World& world = RunningWorld();
  // Written as a negated range so that NaN is refused together with values outside 0 to 1.
  if (!(progress >= 0 && progress <= 1))
    return Fail("progress must be between 0 and 1");
  if (!world.HasScene(scene))
    return Fail("there is no scene \"" + scene + "\"");
  world.HoldLoad(std::move(scene), progress);
  return {};
}

void Harness::ReleaseLoad(std::string_view scene) {
  RunningWorld().ReleaseLoad(scene);
}

// --- Objects -------------------------------------------------------------------------------

engine::World& Harness::world() const {
  return RunningWorld();
}

engine::Object* Harness::Find(std::string_view path) const {
  return ResolveObjectPath(RunningWorld(), path);
}

std::string Harness::PathOf(const engine::Object& object) const {
  return ObjectPath(object);
}

Result<engine::Object*> Harness::Require(std::string_view path) const {
  if (engine::Object* object = Find(path))
    return object;
  return Fail("no object \"" + std::string(path) + "\"");
}

// Active objects come first and inactive ones after, each group in tree order, so the first entry
// is an active object whenever one matches.
std::vector<engine::Object*> Harness::FindByName(std::string_view name) const {
  std::vector<engine::Object*> active, inactive;
  for (engine::Object* root : RunningWorld().Roots()) {
    AddObjects(*root, active, inactive, [&](engine::Object& o) { return o.name() == name; });
  }
  active.insert(active.end(), inactive.begin(), inactive.end());
  return active;
}

Result<std::vector<engine::Object*>> Harness::FindByKind(std::string_view class_name) const {
  std::vector<engine::Object*> active, inactive;
  for (engine::Object* root : RunningWorld().Roots()) {
    AddObjects(*root, active, inactive,
               [&](engine::Object& o) { return FindComponentNamed(o, class_name) != nullptr; });
  }
  // The registry is asked only when nothing was found: a known class without objects gives an
  // empty list, a misspelt one an error.
  if (active.empty() && inactive.empty() && !engine::ClassRegistry::Find(class_name))
    return Fail("no class \"" + std::string(class_name) + "\"");
  active.insert(active.end(), inactive.begin(), inactive.end());
  return active;
}

Result<std::vector<engine::Object*>> Harness::Children(std::string_view path) const {
  Result<engine::Object*> parent = Require(path);
  if (!parent)
    return Fail(parent.error());
  std::vector<engine::Object*> children;
  for (const auto& child : (*parent)->children()) {
    // An object being removed can still hang in the tree, so it is left out here as in the
    // searches.
    if (!child->IsPendingDestroy())
      children.push_back(child.get());
  }
  return children;
}

Status Harness::SetActive(std::string_view path, bool active) {
  Result<engine::Object*> object = Require(path);
  if (!object)
    return Fail(object.error());
  (*object)->SetActive(active);
  return {};
}

Result<NodeInfo> Harness::Node(std::string_view path) const {
  Result<engine::Object*> object = Require(path);
  if (!object)
    return Fail(object.error());
  const engine::Node& node = (*object)->node();
  NodeInfo info;
  info.position = node.position();
  info.local_position = node.local_position();
  info.euler = node.euler();
  info.local_euler = node.local_euler();
  info.local_scale = node.local_scale();
  if (const engine::Object* parent = (*object)->parent())
    info.parent = ObjectPath(*parent);
  if (const engine::Object* from = (*object)->copied_from())
    info.copied_from = ObjectPath(*from);
  return info;
}

Result<engine::Component*> Harness::ComponentAt(const Member& member) const {
  Result<engine::Object*> object = Require(member.path);
  if (!object)
    return Fail(object.error());
  if (engine::Component* component = FindComponentNamed(**object, member.class_name))
    return component;
  return Fail("\"" + member.path + "\" has no " + member.class_name);
}

// Finds what a member name refers to. An empty path means the class itself: `self` stays null, and
// FieldOf and Call then accept only static members. With a path, the class is taken from the
// component that was found, not looked up by the name given.
Result<Harness::Bound> Harness::Bind(const Member& member) const {
  RunningWorld();
  if (member.class_name.empty())
    return Fail("name a class");
  if (member.path.empty()) {
    const engine::ClassInfo* cls = engine::ClassRegistry::Find(member.class_name);
    if (!cls)
      return Fail("no class \"" + member.class_name + "\"");
    return Bound{nullptr, cls};
  }
  Result<engine::Component*> component = ComponentAt(member);
  if (!component)
    return Fail(component.error());
  return Bound{*component, &(*component)->Class()};
}

Result<const engine::FieldInfo*> Harness::FieldOf(const Bound& bound,
                                                  std::string_view field) const {
  // FindField alone does not tell whether the field can be reached: an instance field needs a
  // `self`, so asking for it through the class is refused here, before `get` or `set` would
  // receive null.
  const engine::FieldInfo* info = bound.cls->FindField(field);
  if (!info)
    return Fail(bound.cls->name + " has no field \"" + std::string(field) + "\"");
  if (!bound.self && !info->is_static) {
    return Fail(bound.cls->name + "." + std::string(field) +
                " is not static: name the object that holds it");
  }
  return info;
}

Result<std::string> Harness::FieldType(const Member& member, std::string_view field) const {
  Result<Bound> bound = Bind(member);
  if (!bound)
    return Fail(bound.error());
  // Uses FindField rather than FieldOf, so that the type of an instance field can be asked through
  // the class alone, without an object.
  const engine::FieldInfo* info = bound->cls->FindField(field);
  if (!info)
    return Fail(bound->cls->name + " has no field \"" + std::string(field) + "\"");
  return info->type_name();
}

Result<std::vector<std::string>> Harness::ParameterTypes(const Member& member,
                                                         std::string_view method,
                                                         std::size_t arity) const {
  Result<Bound> bound = Bind(member);
  if (!bound)
    return Fail(bound.error());
  // Methods are looked up by name and argument count together. The second search, by name only,
  // serves the error text, telling a wrong count from an unknown method.
  const engine::MethodInfo* info = bound->cls->FindMethod(method, static_cast<int>(arity));
  if (!info) {
    if (const engine::MethodInfo* other = bound->cls->FindMethod(method)) {
      return Fail(bound->cls->name + "." + std::string(method) + " takes " +
                  std::to_string(other->parameter_types.size()) + " arguments, not " +
                  std::to_string(arity));
    }
    return Fail(bound->cls->name + " has no method \"" + std::string(method) + "\"");
  }
  std::vector<std::string> types;
  for (engine::TypeNameFn type : info->parameter_types)
    types.push_back(type());
  return types;
}

Result<engine::Value> Harness::Get(const Member& member, std::string_view field) const {
  Result<Bound> bound = Bind(member);
  if (!bound)
    return Fail(bound.error());
  Result<const engine::FieldInfo*> info = FieldOf(*bound, field);
  if (!info)
    return Fail(info.error());
  // For a static field `self` may be null here; FieldOf has made sure that it is not null for any
  // other.
  return (*info)->get(bound->self);
}

Status Harness::Set(const Member& member, std::string_view field, const engine::Value& value) {
  Result<Bound> bound = Bind(member);
  if (!bound)
    return Fail(bound.error());
  Result<const engine::FieldInfo*> info = FieldOf(*bound, field);
  if (!info)
    return Fail(info.error());
  // The setter decodes the value and returns its complaint as text; the class and field names are
  // added so that the test sees which one refused it.
  const std::string error = (*info)->set(bound->self, value, *world_);
  if (!error.empty())
    return Fail(bound->cls->name + "." + std::string(field) + ": " + error);
  return {};
}

Result<engine::Value> Harness::Call(const Member& member, std::string_view method,
                                    const std::vector<engine::Value>& args) {
  // Called for its checks, not for the types. Once it succeeds, the same Bind and FindMethod below
  // find the same class and method, which is why their results are used without another test.
  Result<std::vector<std::string>> checked = ParameterTypes(member, method, args.size());
  if (!checked)
    return Fail(checked.error());
  Result<Bound> bound = Bind(member);
  const engine::MethodInfo* info = bound->cls->FindMethod(method, static_cast<int>(args.size()));
  if (!bound->self && !info->is_static) {
    return Fail(bound->cls->name + "." + std::string(method) +
                " is not static: name the object that holds it");
  }
  // While the method runs its object counts as the acting one, so a request it makes to a fake is
  // recorded under that object's path. A static call has no object to name. The scope lasts until
  // this function returns.
  std::optional<engine::World::ActingScope> acting;
  if (bound->self)
    acting.emplace(*world_, bound->self->object());
  std::string error;
  engine::Value result = info->call(bound->self, args, *world_, error);
  if (!error.empty())
    return Fail(bound->cls->name + "." + std::string(method) + ": " + error);
  return result;
}

// Creates an object with one component of the named class and the given field values. Class,
// parent and values are all checked before the world is touched, so a refused request changes
// nothing in the scene.
Result<engine::Object*> Harness::Spawn(const SpawnRequest& request) {
  engine::World& world = RunningWorld();
  const engine::ClassInfo* cls = engine::ClassRegistry::Find(request.class_name);
  if (!cls)
    return Fail("no class \"" + request.class_name + "\"");
  if (!cls->create)
    return Fail(cls->name + " cannot be created on its own");
  engine::Object* parent = nullptr;
  if (!request.parent.empty()) {
    Result<engine::Object*> found = Require(request.parent);
    if (!found)
      return Fail(found.error());
    parent = *found;
  }
  std::vector<const engine::FieldInfo*> fields;
  {
    // Every value is tried on a loose instance first, so a refused one leaves no object behind.
    const auto trial = cls->create();
    for (const auto& [name, value] : request.fields) {
      const engine::FieldInfo* field = cls->FindField(name);
      if (!field)
        return Fail(cls->name + " has no field \"" + name + "\"");
      if (field->is_static)
        return Fail(cls->name + "." + name + " is static: set it on the class");
      if (std::string error = field->set(trial.get(), value, world); !error.empty())
        return Fail(cls->name + "." + name + ": " + error);
      fields.push_back(field);
    }
  }
  world.BeginAssembly();
  engine::Object& object =
      world.CreateObject(request.name.empty() ? cls->name : request.name, parent);
  engine::Component& component = object.AddComponent(cls->create());
  // The trial instance has already accepted these values, so the setters' answers are not looked
  // at again. `fields` was filled in request order, which pairs fields[i] with request.fields[i].
  for (std::size_t i = 0; i < fields.size(); ++i)
    fields[i]->set(&component, request.fields[i].second, world);
  world.EndAssembly();
  return &object;
}

Result<engine::Object*> Harness::Copy(std::string_view path, std::string_view parent) {
  engine::World& world = RunningWorld();
  Result<engine::Object*> original = Require(path);
  if (!original)
    return Fail(original.error());
  engine::Object* under = nullptr;
  if (!parent.empty()) {
    Result<engine::Object*> found = Require(parent);
    if (!found)
      return Fail(found.error());
    under = *found;
    // Goes from the new parent up to the root. Copying A under its own child B meets A on the way
    // and is refused, as is copying A under A itself.
    for (const engine::Object* o = under; o; o = o->parent()) {
      if (o == *original)
        return Fail("cannot copy \"" + std::string(path) + "\" into itself");
    }
  }
  return &world.Copy(**original, under);
}

Status Harness::Destroy(std::string_view path) {
  Result<engine::Object*> object = Require(path);
  if (!object)
    return Fail(object.error());
  RunningWorld().Destroy(**object);
  return {};
}

// Makes an object for the test to steer through the scene with Move, carrying a collider for the
// game's objects to meet. The radius check also refuses NaN. Every probe has the name "Probe", so
// the returned pointer tells several apart better than a search by name.
Result<engine::Object*> Harness::Probe(std::string tag, engine::Vec3 position, float radius) {
  engine::World& world = RunningWorld();
  if (!(radius > 0))
    return Fail("a probe's radius must be above 0");
  engine::Object& probe = world.CreateObject("Probe");
  probe.SetTag(std::move(tag));
  probe.node().SetPosition(position);
  // Kinematic, so forces and gravity leave it alone and it stays where the test puts it.
  probe.AddComponent<engine::Rigidbody>().is_kinematic = true;
  probe.AddComponent<engine::Collider>().radius = radius;
  return &probe;
}

Status Harness::Move(std::string_view path, engine::Vec3 position) {
  Result<engine::Object*> object = Require(path);
  if (!object)
    return Fail(object.error());
  (*object)->node().SetPosition(position);
  return {};
}

// Lists the colliders found for the object, not only those used as triggers: `is_trigger`,
// `enabled` and `active` are reported for the test to filter on.
Result<std::vector<ColliderInfo>> Harness::Triggers(std::string_view path) const {
  Result<engine::Object*> object = Require(path);
  if (!object)
    return Fail(object.error());
  std::vector<engine::Component*> found;
  CollectComponentsNamed(**object, engine::Collider::StaticClass().name, found);
  std::vector<ColliderInfo> colliders;
  for (engine::Component* component : found) {
    // The static_cast rests on the components having been collected by the collider's own class
    // name.
    const auto& collider = static_cast<const engine::Collider&>(*component);
    ColliderInfo info;
    info.path = ObjectPath(collider.object());
    info.shape = collider.shape;
    info.center = collider.WorldCenter();
    info.radius = collider.WorldRadius();
    // The collider works with half extents, so they are doubled here to report the full size.
    info.size = collider.WorldHalfExtents() * 2.0f;
    info.enabled = collider.enabled();
    info.is_trigger = collider.is_trigger;
    info.active = collider.object().IsActiveInHierarchy();
    info.tag = collider.object().tag();
    colliders.push_back(std::move(info));
  }
  return colliders;
}

// --- Interface -----------------------------------------------------------------------------

Result<TextInfo> Harness::Text(std::string_view path) const {
  Result<engine::Label*> found = RequireComponent<engine::Label>(path, "Label");
  if (!found)
    return Fail(found.error());
  const engine::Label* label = *found;
  TextInfo info;
  info.raw = label->text;
  info.color = label->color;
  // Rich text is split into runs, with the label's own size and colour as the starting values.
  // Plain text makes a single run with the tags left as they stand, and an empty plain label makes
  // none.
  if (label->rich_text) {
    info.plain = engine::StripTags(label->text);
    info.runs = engine::ParseRichText(label->text, label->font_size, label->color);
  } else {
    info.plain = label->text;
    if (!label->text.empty())
      info.runs.push_back({label->text, label->font_size, label->color});
  }
  return info;
}

Result<ImageInfo> Harness::Image(std::string_view path) const {
  Result<engine::Image*> found = RequireComponent<engine::Image>(path, "Image");
  if (!found)
    return Fail(found.error());
  const engine::Image* image = *found;
  ImageInfo info;
  info.fill = image->fill_amount;
  // An image without a sprite leaves the name at its default.
  if (image->sprite)
    info.sprite = image->sprite->name();
  info.color = image->color;
  return info;
}

Result<AnimInfo> Harness::Anim(std::string_view path) const {
  Result<engine::Animator*> found = RequireComponent<engine::Animator>(path, "Animator");
  if (!found)
    return Fail(found.error());
  const engine::Animator* animator = *found;
  AnimInfo info;
  // The name stays at its default while the animator has no current state.
  if (const engine::AnimationState* state = animator->current_state())
    info.state = state->name;
  info.plays = animator->plays();
  info.normalized_time = animator->normalized_time();
  info.params = animator->parameters();
  return info;
}

// The event goes to the named element directly, without a search by screen position. An inactive
// element, or one with no enabled handler on itself or above, is an error, so that a test does not
// take a click that nobody receives for a success.
Status Harness::DeliverUi(std::string_view path, engine::UiEvents::Kind kind) {
  Result<engine::Object*> object = Require(path);
  if (!object)
    return Fail(object.error());
  engine::Object& element = **object;
  if (!element.IsActiveInHierarchy())
    return Fail("\"" + std::string(path) + "\" is not active");
  if (!TakesPointerEvents(element))
    return Fail("\"" + std::string(path) + "\" takes no pointer events");
  // The event carries the centre of the element's rectangle; without a RectTransform it carries
  // the default point.
  engine::Vec2 at;
  if (const auto* rect = element.GetComponent<engine::RectTransform>())
    at = rect->ScreenRect().Centre();
  engine::UiEvents::Deliver(element, kind, at);
  return {};
}

Status Harness::SetSlider(std::string_view path, float value) {
  Result<engine::Slider*> found = RequireComponent<engine::Slider>(path, "Slider");
  if (!found)
    return Fail(found.error());
  engine::Slider* slider = *found;
  // Checked here so that NaN or infinity does not reach the slider's own handling of its range.
  if (!std::isfinite(value))
    return Fail("a slider value must be a finite number");
  slider->SetValue(value);
  return {};
}

std::span<const engine::Control> Harness::ImguiControls() const {
  return RunningWorld().immediate_ui().Controls();
}

// Works on the controls of the last pass, so an id from an earlier pass is refused if its control
// is no longer drawn.
Status Harness::ImguiUse(engine::ControlId id, std::optional<float> value) {
  engine::ImmediateUi& ui = RunningWorld().immediate_ui();
  const engine::Control* control = nullptr;
  for (const engine::Control& c : ui.Controls()) {
    if (c.id == id)
      control = &c;
  }
  if (!control)
    return Fail("no control " + std::to_string(id) + " in the last pass");
  if (value && !std::isfinite(*value))
    return Fail("a control value must be a finite number");
  // Each kind has its own rule for `value`: a label refuses any use, a button refuses a value, a
  // slider needs one, and a toggle may be used with or without. For example, a button used with 1
  // fails, while a toggle used with 1 goes through.
  switch (control->kind) {
    case engine::ControlKind::kLabel:
      return Fail("label \"" + control->label + "\" takes no input");
    case engine::ControlKind::kButton:
      if (value)
        return Fail("button \"" + control->label + "\" takes no value");
      break;
    case engine::ControlKind::kSlider:
      if (!value)
        return Fail("slider \"" + control->label + "\" needs a value");
      break;
    case engine::ControlKind::kToggle:
      break;
  }
  if (value) {
    ui.Use(id, *value);
  } else {
    ui.Use(id);
  }
  return {};
}

// --- Audio ---------------------------------------------------------------------------------

Result<float> Harness::MixerParam(std::string_view name) const {
  const engine::AudioMixer& mixer = RunningWorld().mixer();
  float db = 0;
  if (mixer.GetFloat(name, &db))
    return db;
  // Collected only for the error text, so that a misspelt parameter is answered with the names
  // that exist.
  std::string known;
  for (const engine::AudioMixer::ParamInfo& param : mixer.Params())
    known += (known.empty() ? "" : ", ") + std::string(param.name);
  return Fail("no mixer parameter \"" + std::string(name) +
              "\" (known: " + (known.empty() ? "none" : known) + ")");
}

// An empty path covers the whole world; otherwise the object and everything below it. Channels on
// inactive objects are listed too, since AddChannels leaves out only objects being removed.
Result<std::vector<ChannelInfo>> Harness::Channels(std::string_view path) const {
  std::vector<const engine::AudioChannel*> found;
  if (path.empty()) {
    for (const engine::Object* root : RunningWorld().Roots())
      AddChannels(*root, found);
  } else {
    Result<engine::Object*> object = Require(path);
    if (!object)
      return Fail(object.error());
    AddChannels(**object, found);
  }
  std::vector<ChannelInfo> channels;
  channels.reserve(found.size());
  for (const engine::AudioChannel* channel : found)
    channels.push_back(DescribeChannel(*channel));
  return channels;
}

Result<double> Harness::AudioRms(double seconds) const {
  const engine::AudioMixer& mixer = RunningWorld().mixer();
  if (!(seconds > 0 && seconds <= 60))
    return Fail("seconds must be above 0 and up to 60");
  // An error rather than a level of 0, which a test could mistake for silence.
  if (!options_.mix_audio)
    return Fail("this launch does not mix its audio (mix_audio is off)");
  return mixer.RmsOfLast(seconds);
}

// --- Outside services ----------------------------------------------------------------------

FakeClients& Harness::fakes() const {
  // The fakes end with the world, so this throws before a null pointer could be followed.
  RunningWorld();
  return *fakes_;
}

// Changes a fake's state, delivers one of its callbacks, or does both in one call. The arguments
// and the new state are checked first, and a refused delivery puts the old state back, so a failed
// call leaves the fake's state as it was.
Status Harness::Service(std::string_view service, const std::map<std::string, engine::Value>& state,
                        const std::optional<std::string>& callback, const engine::ValueList& args,
                        std::string_view object) {
  FakeService* fake = fakes().Find(service);
  if (!fake) {
    return Fail("unknown service \"" + std::string(service) +
                "\" (known: ads, games, analytics, appevents, share, notifications, vibrator)");
  }
  if (!callback && !args.empty())
    return Fail("args go with a callback to deliver");
  if (!callback && !object.empty())
    return Fail("object goes with a callback to deliver");
  // Requests are recorded under the path PathOf gives; a bare name or a suffixed segment that
  // finds the same object is the same requester.
  const engine::Object* found = ResolveObjectPath(*world_, object);
  // If no object is found the text is used as given, so a request can still be answered by its
  // recorded path after its object is gone.
  const std::string requester = found ? ObjectPath(*found) : std::string(object);
  if (std::string error = fake->CheckChanges(state); !error.empty())
    return Fail(error);
  // The callback may read the new state for its defaults, so the state goes first and comes
  // back if the delivery is refused.
  std::map<std::string, engine::Value> previous;
  // CheckChanges has accepted every name, so each lookup finds a real entry and the saved values
  // can be put back by SetState.
  for (const auto& [name, value] : state)
    previous[name] = fake->State(name);
  // The result is not looked at, because CheckChanges has just accepted the same changes.
  fake->SetState(state);
  if (callback) {
    if (std::string error = fake->Deliver(*callback, args, requester); !error.empty()) {
      fake->SetState(previous);
      return Fail(error);
    }
  }
  return {};
}

// --- Input ---------------------------------------------------------------------------------

void Harness::Pointer(PointerAction action, engine::Vec2 position) {
  // Needs a running game, and passes the position on without checking it against the screen size.
  engine::Input& input = RunningWorld().input();
  switch (action) {
    case PointerAction::kDown:
      input.PointerDown(position);
      break;
    case PointerAction::kMove:
      input.PointerMove(position);
      break;
    case PointerAction::kUp:
      input.PointerUp(position);
      break;
  }
}

void Harness::Touch(int finger, engine::TouchPhase phase, engine::Vec2 position) {
  RunningWorld().input().TouchEvent(finger, phase, position);
}

void Harness::Key(engine::NavigationKey key) {
  RunningWorld().input().NavigationPress(key);
}

engine::Object* Harness::FocusedControl() const {
  return RunningWorld().ui_events().FocusedControl();
}

bool Harness::FocusRingShown() const {
  return RunningWorld().ui_events().FocusRing() != nullptr;
}

// --- Preferences ---------------------------------------------------------------------------

engine::PreferenceStore& Harness::prefs() const {
  // Unlike the world, the store stays open after the game has quit, so a test can still read what
  // was saved.
  if (!prefs_)
    throw std::logic_error("no preference store yet: launch first");
  return *prefs_;
}

std::filesystem::path Harness::prefs_path() const {
  return data_dir_ / "preferences.txt";
}

engine::Value Harness::GetPref(std::string_view key, PrefType type) const {
  switch (type) {
    case PrefType::kInt:
      return prefs().GetInt(key);
    case PrefType::kFloat:
      return prefs().GetFloat(key);
    case PrefType::kString:
      return prefs().GetString(key);
  }
  return {};
}

// Decodes the value to the wanted type first and stores it only if that worked. There are two ways
// to fail: a value that does not decode is explained here, and one the store refuses is explained
// by the line the store has just logged. Decoding needs a world, so the game must be running,
// although GetPref works without one.
Status Harness::SetPref(std::string_view key, PrefType type, const engine::Value& value) {
  engine::World& world = RunningWorld();
  std::string error;
  bool stored = false;
  switch (type) {
    case PrefType::kInt: {
      int number = 0;
      error = engine::FieldCodec<int>::Decode(value, number, world);
      if (error.empty())
        stored = prefs_->SetInt(key, number);
      break;
    }
    case PrefType::kFloat: {
      float number = 0;
      error = engine::FieldCodec<float>::Decode(value, number, world);
      // A float field would take what rounds to infinity; a stored value must read back.
      if (error.empty() && !std::isfinite(number))
        error = "not a finite float";
      if (error.empty())
        stored = prefs_->SetFloat(key, number);
      break;
    }
    case PrefType::kString: {
      std::string text;
      error = engine::FieldCodec<std::string>::Decode(value, text, world);
      if (error.empty())
        stored = prefs_->SetString(key, text);
      break;
    }
  }
  if (!error.empty())
    return Fail("preference \"" + std::string(key) + "\": " + error);
  // The store has logged why it refused.
  if (!stored)
    return Fail(last_prefs_line_);
  return {};
}

// --- Record --------------------------------------------------------------------------------

std::size_t Harness::event_count() const {
  // Counts on across relaunches, so a test can note the number and later pass it to Events to get
  // only what came after.
  return ended_events_.size() + (world_ ? world_->journal().events().size() : 0);
}

// `since` indexes the ended worlds' events and the current ones as one list. With 5 ended and 3
// current events, 2 gives the last 3 ended and all 3 current ones, 6 gives the last 2 current
// ones, and 8 or more gives an empty list.
std::vector<engine::JournalEvent> Harness::Events(std::size_t since) const {
  std::vector<engine::JournalEvent> events;
  if (since < ended_events_.size())
    events.assign(ended_events_.begin() + static_cast<std::ptrdiff_t>(since), ended_events_.end());
  if (world_) {
    const auto& current = world_->journal().events();
    // The part of `since` that lies beyond the ended events, or 0 when it falls among them, as the
    // current events are then wanted in full.
    const std::size_t skip = since > ended_events_.size() ? since - ended_events_.size() : 0;
    if (skip < current.size())
      events.insert(events.end(), current.begin() + static_cast<std::ptrdiff_t>(skip),
                    current.end());
  }
  return events;
}

}  // namespace platform::headless
