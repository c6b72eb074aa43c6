// The engine instance: it owns the scenes and the objects kept across them, runs the frame in its
// fixed order, and holds the services behaviours reach through their object (time, input,
// screen, random, preferences, resources, assets, the application, the outside service clients,
// the log and the journal). Delayed calls and routines are the scheduler's (scheduler.h), the
// scene table and load requests the scene loader's (scene_loader.h).
//
// Frame order (Step): time; input sample and pointer events on interface elements; callbacks posted
// by outside service clients; start steps of behaviours created or enabled since the last frame;
// zero or more physics steps (fixed updates, kinematic moves, trigger enter/exit); the frame step;
// due delayed calls and routines; late updates; the immediate-mode interface pass; asynchronous
// load progress; scene switches; deferred removals; the preference store's end of frame. Drawing
// happens after Step returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/clients/clients.h"
#include "engine/core/application.h"
#include "engine/core/assets.h"
#include "engine/core/date_time.h"
#include "engine/core/input.h"
#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scheduler.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace engine {

class AudioMixer;
struct AudioMixerDesc;
class Behaviour;
class ImmediateUi;
class PreferenceStore;
class TriggerSystem;
class UiEvents;
struct MethodInfo;

struct WorldSettings {
  std::string resources_root = "resources";
  std::uint64_t seed = 1;
  // The scaled time an asynchronous scene load takes to reach its ready point (progress 0.9).
  float async_load_seconds = 0.5f;
};

class World final : private Screen::Observer, private Scheduler::Targets {
 public:
  using SceneBuilder = SceneLoader::Builder;

  World(WorldSettings settings, PreferenceStore& prefs);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Services ----------------------------------------------------------------------------
  Time& time() { return time_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Random& random() { return random_; }
  PreferenceStore& prefs() { return *prefs_; }
  Resources& resources() { return resources_; }
  Assets& assets() { return assets_; }
  Application& application() { return application_; }
  // Ad network, game services, analytics, app events, share sheet, notifications and vibrator;
  // the platform sets the ones it has, the rest are null objects.
  Clients& clients() { return clients_; }
  const Log& log() const { return log_; }
  Log& log() { return log_; }
  Journal& journal() { return journal_; }
  TriggerSystem& triggers() { return *triggers_; }
  UiEvents& ui_events() { return *ui_events_; }
  // The tuning panel that behaviours declare their controls on in OnGui, once a frame.
  ImmediateUi& immediate_ui() { return *immediate_ui_; }
  // The software mixer every audio channel plays into; the platform's sink pulls it.
  AudioMixer& mixer() { return *mixer_; }
  // Replaces the mixer's groups and parameters; only before any audio channel exists.
  void ConfigureMixer(const AudioMixerDesc& description);
  // Local date and time: a platform clock, or a set time advancing with unscaled time.
  DateTime Now() const;
  void SetNowSource(std::function<DateTime()> source) { now_source_ = std::move(source); }
  // Runs `callback` on the main thread at the next frame, right after the input sample: the way
  // outside service clients deliver their results. Any thread may post (a client's own worker),
  // while the world lives.
  void Post(std::function<void()> callback);
  // The thread that made the world and runs its frames, and so every behaviour.
  std::thread::id main_thread() const { return main_thread_; }
  // The object whose code runs now (a behaviour's step, a delayed call, a routine, a trigger
  // handler, a control's bound method, a guarded service callback), or null: the service fakes
  // name it as the requester of the calls they record.
  const Object* acting() const { return acting_; }
  // Marks an object as the acting one for the scope's life, then puts the previous one back.
  class ActingScope {
   public:
    ActingScope(World& world, const Object& object) : world_(world), previous_(world.acting_) {
      world.acting_ = &object;
    }
    ~ActingScope() { world_.acting_ = previous_; }
    ActingScope(const ActingScope&) = delete;
    ActingScope& operator=(const ActingScope&) = delete;

   private:
    World& world_;
    const Object* previous_;
  };

  // --- Scenes ------------------------------------------------------------------------------
  // The scene table and the requests to open one (engine/core/scene_loader.h); the functions
  // below hand on to it.
  SceneLoader& scene_loader() { return scene_loader_; }
  void RegisterScene(std::string name, SceneBuilder builder) {
    scene_loader_.Register(std::move(name), std::move(builder));
  }
  bool HasScene(std::string_view name) const { return scene_loader_.Has(name); }
  // The scene names in build order.
  std::vector<std::string> SceneNames() const { return scene_loader_.Names(); }
  // Opens a scene at once (used to open the first scene before any frame).
  bool OpenScene(std::string_view name);
  // Opens a scene at the safe point of this frame, replacing the current one.
  void LoadScene(std::string_view name) { scene_loader_.Request(name); }
  void LoadScene(int build_index) { scene_loader_.Request(build_index); }
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name) {
    return scene_loader_.RequestAsync(name);
  }
  // Test control: asynchronous loads of `scene` sit at `progress` until released.
  void HoldLoad(std::string scene, float progress) {
    scene_loader_.Hold(std::move(scene), progress);
  }
  void ReleaseLoad(std::string_view scene) { scene_loader_.Release(scene); }
  Scene* active_scene() const { return active_scene_.get(); }
  // How many scenes have been opened: a change says the active scene is a new one.
  long scenes_opened() const { return scenes_opened_; }
  std::string active_scene_name() const;
  // Called after a scene's objects exist and before any of their creation steps run.
  void SetSceneBuiltHook(std::function<void(Scene&)> hook) { scene_built_hook_ = std::move(hook); }

  // --- Objects -----------------------------------------------------------------------------
  // A new empty object under `parent`, or a root of the active scene.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // A copy of `original` and its subtree under `parent` (a root when null). References inside
  // the copied subtree point at the copy's own objects; its creation steps have run on return.
  Object& Copy(const Object& original, Object* parent = nullptr);
  // Makes `count` copies of `original` ahead, kept aside with the active scene: Copy hands them
  // out, reset to the template as it is then, and takes back those removed, up to `count`, so a
  // running scene lays and removes copies without taking memory. A removed copy that no longer
  // has its template's shape (objects or components added or gone) is let go instead, as is
  // one with a component whose class cannot be reset in place (ClassInfo::assign).
  void Pool(const Object& original, std::size_t count);
  // Removes the object and its subtree at the frame's safe point.
  void Destroy(Object& object);
  // Moves a root object out of its scene so that scene switches keep it.
  void KeepAcrossScenes(Object& object);
  const std::vector<std::unique_ptr<Object>>& kept_objects() const { return kept_; }
  // Every root: the active scene's, then the kept ones.
  std::vector<Object*> Roots() const;
  // The first active object of that name anywhere, else the first inactive one.
  Object* Find(std::string_view name) const;
  // "Root/Child/Leaf" by path segments from a root of the active scene or the kept objects, each
  // part a segment or failing that a name (active objects first); a path without "/" is a bare
  // name, as Find.
  Object* FindByPath(std::string_view path) const;
  // The path FindByPath takes back to this object.
  static std::string PathOf(const Object& object);
  // Components of that class (or derived) on objects anywhere, active objects first.
  std::vector<Component*> FindComponents(const ClassInfo& cls, bool include_inactive) const;
  template <class T>
  T* FindComponent(bool include_inactive = false) const {
    auto found = FindComponents(T::StaticClass(), include_inactive);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }

  // Creation steps of objects made between Begin/EndAssembly run together at the end, after the
  // builder has filled their fields. Nests.
  void BeginAssembly();
  void EndAssembly();

  // --- Delayed calls and routines ----------------------------------------------------------
  // By method name: an unknown name (or one that takes arguments) is logged, nothing scheduled.
  // The rest hand on to the scheduler (engine/core/scheduler.h), which holds the ordering rules.
  void Invoke(Behaviour& target, std::string_view method, float seconds);
  void CancelInvoke(const Behaviour& target, std::string_view method) {  // empty: all
    scheduler_.CancelInvoke(target, method);
  }
  bool IsInvoking(const Behaviour& target, std::string_view method) const {
    return scheduler_.IsInvoking(target, method);
  }
  void StartRoutine(Behaviour& owner, Routine routine) {
    scheduler_.StartRoutine(owner, std::move(routine));
  }
  void StopRoutines(const Behaviour& owner) { scheduler_.StopRoutines(owner); }

  // --- Frame -------------------------------------------------------------------------------
  // What the world is doing now, as far as a caller from outside needs to know: calls into the
  // game that arrive between frames, from the interface's pointer and key events, or from posted
  // callbacks come from outside the game's own frame work (its start, physics, frame and late
  // steps, delayed calls and routines, scene building).
  enum class Stage { kBetweenFrames, kInterfaceEvents, kPostedCallbacks, kFrameWork };
  void Step(double real_seconds);
  Stage stage() const { return stage_; }
  ClockState clock_state() const;
  // The clocks since launch, the physics accumulator, the time scale and the physics step; only
  // once nothing more of the frame reads them (between frames, or as a scene is built at the
  // frame's safe point).
  void RestoreClockState(const ClockState& state);
  long frame() const { return time_.frame_count(); }
  // App pause and resume: every behaviour that asks hears it; pausing writes preferences out.
  void SetPaused(bool paused);
  // Pause notifications if not paused yet, then the preference store written out.
  void Quit();

  // Lifecycle bookkeeping, called by Object and Behaviour.
  void OnComponentAdded(Component& component);
  void OnActivated(Object& object);
  void OnDeactivated(Object& object);
  void OnBehaviourEnabled(Behaviour& behaviour, bool enabled);
  bool assembling() const { return assembly_depth_ > 0; }
  // A unique name for a new object among the live children of `parent` (roots when null), written
  // into `segment`.
  void UniqueSegment(std::string& segment, const std::string& name, const Object* parent) const;
  static void RoomToRetire(const std::vector<std::unique_ptr<Object>>& siblings,
                           std::vector<std::string>& retired);

 private:
  void OnResolutionRequest(const ResolutionRequest& request) override;
  void OnSleepTimeout(int timeout) override;
  bool TakesCalls(const Behaviour& target) const override;
  bool RunsRoutines(const Behaviour& owner) const override;
  void Call(Behaviour& target, const MethodInfo& method) override;
  void Resume(Behaviour& owner, Routine& routine) override;

  // Links `object` under `parent` (a root of the scene being built or the active one when null),
  // then Named.
  Object& Adopt(std::unique_ptr<Object> object, Object* parent);
  // Gives a linked object its path segment among its siblings and enters it in the assembly.
  void Named(Object& object);
  Object& CopyTree(const Object& from, Object* under);
  // What a copy of `from` takes of the object itself (tag, transform, where it came from), for a
  // new copy and a spare handed out again alike.
  void TakeCopiedFields(Object& to, const Object& from);
  // Pools (world_copy_pools.cpp).
  Scene::CopyPool* FindPool(const Object& original) const;
  std::unique_ptr<Object> BuildSpare(const Object& from);
  Object* ReviveSpare(const Object& original, Object* parent);
  void ResetTree(Object& to, const Object& from);
  void KeepSpare(std::unique_ptr<Object> gone);
  static void StartOver(Object& kept, const Object& from);
  static void RenewHandles(Object& object);
  void AwakeAndEnable(Object& object);
  void EnableTree(Object& object);
  void DisableTree(Object& object);
  void RunStartSteps();
  void RunFixedStep();
  void SwitchSceneIfPending();
  void RemoveDestroyed();
  void DestroyNow(Object& object);
  void ForgetTree(Object& object);
  void CompactLists();
  void OpenSceneNow(const std::string& name);
  template <class Fn>
  void ForEachBehaviourWith(std::uint32_t hook, Fn&& fn);
  // Runs `step` on the started, active and enabled behaviours of `list`, in creation order; those
  // added during the pass wait for the next one.
  template <class Fn>
  void Dispatch(const std::vector<Behaviour*>& list, Fn&& step);

  WorldSettings settings_;
  Log log_;
  Journal journal_;
  Time time_;
  FixedStep fixed_step_;
  Stage stage_ = Stage::kBetweenFrames;
  Input input_;
  Screen screen_;
  Random random_;
  PreferenceStore* prefs_;
  Resources resources_;
  Assets assets_;
  Application application_;
  Clients clients_;
  std::unique_ptr<TriggerSystem> triggers_;
  std::unique_ptr<UiEvents> ui_events_;
  std::unique_ptr<ImmediateUi> immediate_ui_;
  std::unique_ptr<AudioMixer> mixer_;
  std::function<DateTime()> now_source_;

  SceneLoader scene_loader_;
  Scheduler scheduler_;
  std::unique_ptr<Scene> active_scene_;
  long scenes_opened_ = 0;
  Scene* building_scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> kept_;
  const Object* acting_ = nullptr;
  std::vector<std::string> kept_retired_segments_;  // as Scene's, for kept roots
  std::function<void(Scene&)> scene_built_hook_;

  int assembly_depth_ = 0;
  std::vector<Ref<Object>> assembled_;
  std::vector<Ref<Object>> spare_assembled_;  // an emptied batch, kept for its capacity
  // Pairs of (original, copy) for every object and component of the copy being made; buffers
  // that keep their capacity from copy to copy.
  std::vector<std::pair<Tracked*, Tracked*>> copy_pairs_;
  std::vector<std::pair<Component*, Component*>> copy_components_;
  mutable std::uint64_t next_suffix_ = 2;  // of path segments; see UniqueSegment

  // Behaviours by the steps they override, in creation order; destroyed ones are nulled and
  // compacted away at the safe point.
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> fixed_updates_;
  std::vector<Behaviour*> updates_;
  std::vector<Behaviour*> late_updates_;
  std::vector<Behaviour*> gui_updates_;
  bool lists_dirty_ = false;
  std::vector<Ref<Behaviour>> start_queue_;
  std::vector<Ref<Behaviour>> start_batch_;

  const std::thread::id main_thread_ = std::this_thread::get_id();
  std::mutex posted_mutex_;  // guards posted_, the one member other threads reach
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> delivering_;
  std::vector<Ref<Object>> destroy_queue_;
};

}  // namespace engine
