// The game run headless: a game definition launched into a world with a fixed frame time, a
// seeded random generator, a scripted clock, screen and input, and a data folder of its own.
// Unit tests, behaviour tests, benchmarks, the simulator and the JSON test driver all drive the
// game through this one class.
//
//   platform::headless::Harness harness(StarboreGame());
//   if (!harness.Launch()) ...;                          // the first scene exists, no frame yet
//   harness.Set({"Player", "Controller"}, "speed", 4.0f);  // seen by the start step
//   harness.Step(60);
//   engine::Value laps = *harness.Get({"Player", "Controller"}, "laps");
//
// Operations that can be refused return a Status or Result: a refused one changes nothing.
// Operations on the running game (everything past the life cycle) throw std::logic_error when
// no game is running.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/value.h"
#include "engine/physics/collider.h"
#include "engine/text/rich_text.h"
#include "engine/ui/immediate_ui.h"
#include "engine/ui/ui_events.h"
#include "platform/headless/game_definition.h"
#include "platform/headless/launch_options.h"
#include "platform/headless/result.h"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace platform::headless {

class FakeClients;

struct FrameReport {
  long frame = 0;        // frames stepped since launch
  double time = 0;       // engine scaled seconds since launch
  double real_time = 0;  // unscaled seconds since launch
  float time_scale = 1;
  std::string scene;  // the active scene
  // The game asked the application to quit during the last frame; the harness has quit it.
  bool quit = false;
};

// What `Get`, `Set` and `Call` act on: the component of a class (or of a class deriving from it)
// on the object at `path`, or, with an empty path, the class itself for static members.
struct Member {
  std::string path;
  std::string class_name;
};

struct NodeInfo {
  engine::Vec3 position, local_position;
  engine::Vec3 euler, local_euler;  // degrees, in the convention of engine/core/math.h
  engine::Vec3 local_scale;
  std::optional<std::string> parent;
  std::optional<std::string> copied_from;  // the template's path, while it exists
};

struct ColliderInfo {
  std::string path;
  engine::Collider::Shape shape = engine::Collider::Shape::kSphere;
  engine::Vec3 center;  // world
  float radius = 0;     // spheres, world units
  engine::Vec3 size;    // boxes, world full extents
  bool enabled = true;  // the collider's own switch
  bool is_trigger = false;
  bool active = true;  // its object is active in the hierarchy
  std::string tag;
};

struct SpawnRequest {
  std::string class_name;
  std::string parent;  // a path; empty: a root of the active scene
  std::string name;    // empty: the class name
  // Set in order before the creation step runs.
  std::vector<std::pair<std::string, engine::Value>> fields;
};

// A label as drawn.
struct TextInfo {
  std::string raw;    // the text as set, tags included
  std::string plain;  // what is drawn: tags removed when the label reads them
  engine::Color color;
  std::vector<engine::TextRun> runs;  // sizes in the label's font units
};

struct ImageInfo {
  float fill = 1;                     // fill amount, 0 to 1
  std::optional<std::string> sprite;  // its name; unset without a sprite
  engine::Color color;
};

// An animation player's state.
struct AnimInfo {
  std::optional<std::string> state;  // the last state played; unset before any
  int plays = 0;                     // states played since the object was made
  float normalized_time = 0;         // of the current state, 0 to 1
  std::vector<std::pair<std::string, bool>> params;
};

struct ChannelInfo {
  std::string path;  // of the object holding it
  // The field that names it on a behaviour of its object or of its parent ("AudioSourceMusic",
  // "AudioSourceSounds[2]"); unset where none does.
  std::optional<std::string> component;
  std::optional<std::string> clip;  // the clip's name; unset without a clip
  double clip_seconds = 0;          // 0 without a clip
  bool playing = false;
  double time = 0;  // seconds into the clip
  float volume = 1;
  float pitch = 1;
  bool enabled = true;
  bool loop = false;
};

enum class PointerAction { kDown, kMove, kUp };
enum class PrefType { kInt, kFloat, kString };

class Harness {
 public:
  explicit Harness(GameDefinition game);
  // Quits a running game and removes a temporary data folder the harness made.
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // --- Life cycle --------------------------------------------------------------------------
  // A new game: quits a running one, opens a fresh preference store in the data folder and the
  // first scene (its creation steps run; no frame is stepped). The event record starts empty.
  Status Launch(LaunchOptions options = {});
  // The app started again on the same data folder: quits a running game, keeps the preference
  // store and the event record (its indexes go on counting). `options` replaces the last
  // launch's; its data_dir must be empty or the same folder.
  Status Relaunch(LaunchOptions options);
  Status Relaunch();
  // Pause notifications, the preference store written out, the world ended. Refused when the
  // store could not be written out; the game has quit all the same.
  Status Quit();
  bool running() const { return state_ == State::kRunning; }
  bool has_quit() const { return state_ == State::kQuit; }
  // True once a launch has succeeded: relaunch is possible.
  bool launched() const { return prefs_ != nullptr; }
  const LaunchOptions& options() const { return options_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  const GameDefinition& game() const { return game_; }
  // "release" or "debug".
  static const char* BuildKind();
  // Hears every engine log line of every launch (the JSON driver prints them to stderr).
  void SetLogListener(engine::Log::Listener listener) { log_listener_ = std::move(listener); }

  // --- Time --------------------------------------------------------------------------------
  FrameReport Step(int frames = 1);
  // ceil(seconds / frame time) frames; more frames than an int holds throw std::out_of_range
  // before any is stepped.
  FrameReport Advance(double seconds);
  // Steps until `reached` holds (checked before the first frame and after each one), for at
  // most `max_seconds` of frames (as many as Advance takes). Returns whether it held.
  bool StepUntil(const std::function<bool()>& reached, double max_seconds = 30);
  // The current frame; once the game has ended, its last frame.
  FrameReport Report() const;
  void SetTimeScale(float scale);
  Status SetFrameTime(double seconds);
  // The screen as the platform reports it from the next frame on ([w, 0] when minimised).
  void SetScreen(engine::Resolution size,
                 std::optional<std::vector<engine::Resolution>> resolutions = {});
  // Opens a scene at the next frame's safe point, as the game's own switch does.
  Status LoadScene(std::string_view name);
  // The local date and time from now on: following engine time, or, with `step`, moving on by
  // `step` seconds at every read the game makes (as LaunchOptions::clock_step).
  Status SetClock(engine::DateTime now, std::optional<double> step = {});
  // What the game's next read of the clock gives; reading it here moves nothing on.
  engine::DateTime Now() const;
  // Pause or resume as when the app loses or regains focus.
  void SetPaused(bool paused);
  // Asynchronous loads of `scene` stop at `progress` (0 to 1) until released.
  Status HoldLoad(std::string scene, float progress);
  void ReleaseLoad(std::string_view scene);

  // --- Objects -----------------------------------------------------------------------------
  engine::World& world() const;
  // See object_path.h for how paths name objects.
  engine::Object* Find(std::string_view path) const;
  std::string PathOf(const engine::Object& object) const;
  template <class T>
  T* FindComponent(std::string_view path) const {
    engine::Object* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Every object of that name, or holding a component of that class: active ones first, then
  // inactive ones, each in tree order.
  std::vector<engine::Object*> FindByName(std::string_view name) const;
  Result<std::vector<engine::Object*>> FindByKind(std::string_view class_name) const;
  // Direct children in creation order.
  Result<std::vector<engine::Object*>> Children(std::string_view path) const;
  Status SetActive(std::string_view path, bool active);
  Result<NodeInfo> Node(std::string_view path) const;

  Result<engine::Component*> ComponentAt(const Member& member) const;
  // The type name of a field ("int", "vec3", "list of string", ...), static or not.
  Result<std::string> FieldType(const Member& member, std::string_view field) const;
  // The parameter type names of the method of that name taking `arity` arguments.
  Result<std::vector<std::string>> ParameterTypes(const Member& member, std::string_view method,
                                                  std::size_t arity) const;
  Result<engine::Value> Get(const Member& member, std::string_view field) const;
  // Converted as the field's type requires (an int field refuses 2.5); refused values leave the
  // field as it was.
  Status Set(const Member& member, std::string_view field, const engine::Value& value);
  // Runs at once, as a bound control or another behaviour would call it; null for void.
  Result<engine::Value> Call(const Member& member, std::string_view method,
                             const std::vector<engine::Value>& args = {});
  // A new object holding that class, its fields set before its creation step runs.
  Result<engine::Object*> Spawn(const SpawnRequest& request);
  // A copy made as the game's own copies are, under `parent` (empty: a root).
  Result<engine::Object*> Copy(std::string_view path, std::string_view parent = {});
  // Removed at the frame's safe point.
  Status Destroy(std::string_view path);
  // A new root object with a kinematic body and a sphere collider of that tag, for trigger
  // volumes to meet.
  Result<engine::Object*> Probe(std::string tag, engine::Vec3 position, float radius);
  // Sets the object's world position at once; triggers react at the next physics step.
  Status Move(std::string_view path, engine::Vec3 position);
  // The colliders on the object and below it, inactive ones included.
  Result<std::vector<ColliderInfo>> Triggers(std::string_view path) const;

  // --- Input (screen pixels, x to the right, y up; seen at the next frame's input sample) ----
  void Pointer(PointerAction action, engine::Vec2 position);
  void Touch(int finger, engine::TouchPhase phase, engine::Vec2 position);
  // A keyboard's or gamepad's navigation key (arrows, Tab, Enter, Esc; d-pad, A, B).
  void Key(engine::NavigationKey key);
  // The control the keys work now, and whether its focus ring shows; null when there is none.
  engine::Object* FocusedControl() const;
  bool FocusRingShown() const;

  // --- Interface ---------------------------------------------------------------------------
  Result<TextInfo> Text(std::string_view path) const;
  Result<ImageInfo> Image(std::string_view path) const;
  Result<AnimInfo> Anim(std::string_view path) const;
  // One pointer event delivered at once to an active element, as the input system would: to the
  // handlers on it or on its nearest parent that has any, at the element's centre.
  Status DeliverUi(std::string_view path, engine::UiEvents::Kind kind);
  // Sets the slider (clamped as a drag would) and fires its value-changed event if it changed.
  Status SetSlider(std::string_view path, float value);
  // The controls of the last immediate-mode pass, valid until the next frame.
  std::span<const engine::Control> ImguiControls() const;
  // Input for a control of the last pass, taken in the next pass: a button press or a toggle
  // flip without a value; a slider's or toggle's new value with one.
  Status ImguiUse(engine::ControlId id, std::optional<float> value = {});

  // --- Audio (the harness pulls the mix after every frame, as a device would) ----------------
  // A mixer parameter's gain in dB.
  Result<float> MixerParam(std::string_view name) const;
  // The audio channels on the object at `path` and below it; with an empty path, every channel
  // in the loaded scene and the kept objects. Tree order, inactive objects included.
  Result<std::vector<ChannelInfo>> Channels(std::string_view path = {}) const;
  // RMS (0 to 1) of the last `seconds` (above 0, up to 60) of mixed output.
  Result<double> AudioRms(double seconds) const;

  // --- Outside services (recording fakes; docs/service_fakes.md) ----------------------------
  FakeClients& fakes() const;
  // Sets the fake's state, then posts `callback` with `args` for the next frame; all of it or,
  // when any part is refused, none. `object` names the requester the callback answers, by any
  // path that finds it (or, once it is gone, by the path its requests were recorded under).
  Status Service(std::string_view service, const std::map<std::string, engine::Value>& state,
                 const std::optional<std::string>& callback = {},
                 const engine::ValueList& args = {}, std::string_view object = {});

  // --- Preferences -------------------------------------------------------------------------
  // The store of the last launch; it outlives quit and relaunch.
  engine::PreferenceStore& prefs() const;
  std::filesystem::path prefs_path() const;
  engine::Value GetPref(std::string_view key, PrefType type) const;
  // Written as game code writes it (and recorded as such); the value converts as a field of
  // that type would.
  Status SetPref(std::string_view key, PrefType type, const engine::Value& value);

  // --- Record ------------------------------------------------------------------------------
  // The events of this launch and its relaunches, in order; indexes never restart on relaunch.
  std::size_t event_count() const;
  std::vector<engine::JournalEvent> Events(std::size_t since = 0) const;

 private:
  enum class State { kIdle, kRunning, kQuit };
  struct Bound {
    engine::Component* self;  // null for a class alone
    const engine::ClassInfo* cls;
  };

  Status CheckOptions(const LaunchOptions& options) const;
  void OpenPrefs();
  Status StartWorld(LaunchOptions options, engine::DateTime now);
  engine::DateTime ClockReading() const;
  void EndWorld(bool quit);
  void StepOnce();
  void PullAudio();
  engine::World& RunningWorld() const;
  Result<engine::Object*> Require(std::string_view path) const;
  // The component of class `T` (named `class_name` in the refusal) on the object at `path`.
  template <class T>
  Result<T*> RequireComponent(std::string_view path, const char* class_name) const {
    Result<engine::Object*> object = Require(path);
    if (!object)
      return Fail(object.error());
    if (T* component = (*object)->GetComponent<T>())
      return component;
    return Fail("\"" + std::string(path) + "\" has no " + class_name);
  }
  Result<Bound> Bind(const Member& member) const;
  Result<const engine::FieldInfo*> FieldOf(const Bound& bound, std::string_view field) const;
  void RemoveTemporaryFolder();

  GameDefinition game_;
  State state_ = State::kIdle;
  LaunchOptions options_;
  std::filesystem::path data_dir_;
  bool data_dir_is_temporary_ = false;
  std::vector<std::string> prefs_load_log_;
  // The store's last log line: the reason for a write it refused.
  std::string last_prefs_line_;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<FakeClients> fakes_;  // of world_, ended before it
  // The headless audio sink: mix frames owed to the next frame, and the buffer they are mixed
  // into, sized once.
  double audio_frames_due_ = 0;
  std::vector<float> audio_buffer_;
  std::vector<engine::JournalEvent> ended_events_;  // from the worlds of earlier relaunches
  std::vector<std::string> scene_names_;            // of the last install
  engine::DateTime clock_base_;
  double clock_base_unscaled_ = 0;    // unscaled engine seconds when clock_base_ was set
  std::optional<double> clock_step_;  // set: the clock moves on by this at every read instead
  double clock_stepped_ = 0;          // seconds the reads have moved it on since clock_base_
  engine::DateTime clock_at_end_;
  FrameReport report_at_end_;
  std::optional<engine::Resolution> pending_size_;
  std::optional<std::vector<engine::Resolution>> pending_resolutions_;
  engine::Log::Listener log_listener_;
};

}  // namespace platform::headless
