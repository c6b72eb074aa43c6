#include "platform/headless/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/core/class_info.h"
#include "engine/core/field_codec.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "platform/headless/component_lookup.h"
#include "platform/headless/object_path.h"
#include "platform/headless/preference_store_factory.h"
#include "platform/headless/scene_values.h"

namespace headless {
namespace {

// Frame counts from seconds: a tolerance keeps 1.0 / (1 / 60.0) at 60 frames, not 61.
long FramesFor(double seconds, double frame_seconds) {
  if (seconds <= 0)
    return 0;
  return static_cast<long>(std::ceil(seconds / frame_seconds - 1e-9));
}

Result<std::filesystem::path> MakeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "starbore-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return Fail("cannot make a temporary data folder under " + pattern);
  return std::filesystem::path(pattern);
}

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

Harness::Harness(GameDefinition game) : game_(std::move(game)) {}

Harness::~Harness() {
  EndWorld(true);
  RemoveTemporaryFolder();
}

const char* Harness::BuildKind() {
#ifdef NDEBUG
  return "release";
#else
  return "debug";
#endif
}

// --- Life cycle ----------------------------------------------------------------------------

Status Harness::CheckOptions(const LaunchOptions& options) const {
  if (!(options.frame_seconds > 0))
    return Fail("frame_time must be above 0 seconds");
  if (options.fixed_seconds && !(*options.fixed_seconds > 0))
    return Fail("fixed_time must be above 0 seconds");
  if (options.screen.width < 0 || options.screen.height < 0)
    return Fail("screen sizes cannot be negative");
  // Scene and class names can be checked before anything ends once the game has been installed.
  if (!scene_names_.empty())
    return CheckSceneValues(options.scene_values, scene_names_, nullptr);
  return {};
}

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
  data_dir_ = folder;
  data_dir_is_temporary_ = temporary;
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
  if (!options.data_dir.empty() &&
      std::filesystem::path(options.data_dir).lexically_normal() != data_dir_.lexically_normal()) {
    return Fail("relaunch keeps the data folder " + data_dir_.string() +
                "; launch to use another one");
  }
  if (Status checked = CheckOptions(options); !checked)
    return checked;
  const engine::DateTime now = options.now ? *options.now : Now();
  EndWorld(true);
  // As a restarted process would: whatever reached the disk is what the next launch reads.
  OpenPrefs();
  return StartWorld(std::move(options), now);
}

Status Harness::Relaunch() {
  LaunchOptions options = options_;
  options.now.reset();
  return Relaunch(std::move(options));
}

void Harness::Quit() {
  if (running())
    EndWorld(true);
}

void Harness::OpenPrefs() {
  prefs_.reset();
  prefs_load_log_.clear();
  prefs_ = OpenPreferenceStore(prefs_path(), [this](std::string_view line) {
    if (world_) {
      world_->log().Write(line);
    } else {
      prefs_load_log_.emplace_back(line);
    }
  });
}

Status Harness::StartWorld(LaunchOptions options, engine::DateTime now) {
  engine::WorldSettings settings;
  settings.resources_root = game_.resources_root;
  settings.seed = options.seed;
  world_ = std::make_unique<engine::World>(settings, *prefs_);
  engine::World& world = *world_;
  world.journal().SetRecording(options.record_events);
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
  pending_size_.reset();
  pending_resolutions_.reset();
  clock_base_ = now;
  clock_base_unscaled_ = 0;
  world.SetNowSource([this] {
    // Frame times summed in doubles land a hair below whole seconds; the clock must not lag a
    // second behind for it.
    constexpr double kTolerance = 1e-6;
    return clock_base_.PlusSeconds(world_->time().unscaled_time() - clock_base_unscaled_ +
                                   kTolerance);
  });
  prefs_->SetWriteObserver([&world](std::string_view key, const engine::PreferenceValue& value) {
    if (!world.journal().recording())
      return;
    engine::JournalEvent event = PrefEvent(key, value);
    event.frame = world.frame();
    world.journal().Add(std::move(event));
  });
  for (const auto& [path, text] : options.resources)
    world.resources().Replace(path, text);

  engine::ClassRegistry::Add(engine::Collider::StaticClass());
  engine::ClassRegistry::Add(engine::Rigidbody::StaticClass());
  if (game_.install)
    game_.install(world);
  if (options.fixed_seconds)
    world.time().SetFixedDeltaTime(*options.fixed_seconds);
  scene_names_ = world.SceneNames();

  Status ready = CheckSceneValues(options.scene_values, scene_names_, &world);
  if (ready && !world.HasScene(game_.first_scene))
    ready = Fail("the game has no first scene \"" + game_.first_scene + "\"");
  if (!ready) {
    EndWorld(false);
    state_ = State::kIdle;
    return ready;
  }

  options.now = now;
  options.data_dir = data_dir_.string();
  options_ = std::move(options);
  world.SetSceneBuiltHook([this](engine::Scene& scene) {
    auto values = options_.scene_values.find(scene.name());
    if (values != options_.scene_values.end())
      ApplySceneValues(values->second, scene, *world_);
  });
  state_ = State::kRunning;
  world.OpenScene(game_.first_scene);
  return {};
}

void Harness::EndWorld(bool quit) {
  if (!world_)
    return;
  if (quit && running())
    world_->Quit();
  clock_at_end_ = world_->Now();
  report_at_end_ = Report();
  const auto& events = world_->journal().events();
  ended_events_.insert(ended_events_.end(), events.begin(), events.end());
  prefs_->SetWriteObserver({});
  world_.reset();
  state_ = State::kQuit;
}

void Harness::RemoveTemporaryFolder() {
  if (!data_dir_is_temporary_)
    return;
  std::error_code ignored;
  std::filesystem::remove_all(data_dir_, ignored);
  data_dir_is_temporary_ = false;
}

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
  if (pending_size_)
    screen.SetSize(pending_size_->width, pending_size_->height);
  if (pending_resolutions_)
    screen.SetResolutions(std::move(*pending_resolutions_));
  pending_size_.reset();
  pending_resolutions_.reset();
  world_->Step(options_.frame_seconds);
}

FrameReport Harness::Step(int frames) {
  RunningWorld();
  for (int i = 0; i < frames; ++i) {
    StepOnce();
    if (world_->application().quit_requested()) {
      FrameReport report = Report();
      report.quit = true;
      Quit();
      return report;
    }
  }
  return Report();
}

FrameReport Harness::Advance(double seconds) {
  RunningWorld();
  return Step(static_cast<int>(FramesFor(seconds, options_.frame_seconds)));
}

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
  if (!(seconds > 0))
    return Fail("the frame time must be above 0 seconds");
  options_.frame_seconds = seconds;
  return {};
}

void Harness::SetScreen(engine::Resolution size,
                        std::optional<std::vector<engine::Resolution>> resolutions) {
  RunningWorld();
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

void Harness::SetClock(engine::DateTime now) {
  clock_base_ = now;
  clock_base_unscaled_ = RunningWorld().time().unscaled_time();
}

engine::DateTime Harness::Now() const {
  return running() ? world_->Now() : clock_at_end_;
}

void Harness::SetPaused(bool paused) {
  RunningWorld().SetPaused(paused);
}

Status Harness::HoldLoad(std::string scene, float progress) {
  engine::World& world = RunningWorld();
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
  return (*info)->get(bound->self);
}

Status Harness::Set(const Member& member, std::string_view field, const engine::Value& value) {
  Result<Bound> bound = Bind(member);
  if (!bound)
    return Fail(bound.error());
  Result<const engine::FieldInfo*> info = FieldOf(*bound, field);
  if (!info)
    return Fail(info.error());
  const std::string error = (*info)->set(bound->self, value, *world_);
  if (!error.empty())
    return Fail(bound->cls->name + "." + std::string(field) + ": " + error);
  return {};
}

Result<engine::Value> Harness::Call(const Member& member, std::string_view method,
                                    const std::vector<engine::Value>& args) {
  Result<std::vector<std::string>> checked = ParameterTypes(member, method, args.size());
  if (!checked)
    return Fail(checked.error());
  Result<Bound> bound = Bind(member);
  const engine::MethodInfo* info = bound->cls->FindMethod(method, static_cast<int>(args.size()));
  if (!bound->self && !info->is_static) {
    return Fail(bound->cls->name + "." + std::string(method) +
                " is not static: name the object that holds it");
  }
  std::string error;
  engine::Value result = info->call(bound->self, args, *world_, error);
  if (!error.empty())
    return Fail(bound->cls->name + "." + std::string(method) + ": " + error);
  return result;
}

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

Result<engine::Object*> Harness::Probe(std::string tag, engine::Vec3 position, float radius) {
  engine::World& world = RunningWorld();
  if (!(radius > 0))
    return Fail("a probe's radius must be above 0");
  engine::Object& probe = world.CreateObject("Probe");
  probe.SetTag(std::move(tag));
  probe.node().SetPosition(position);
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

Result<std::vector<ColliderInfo>> Harness::Triggers(std::string_view path) const {
  Result<engine::Object*> object = Require(path);
  if (!object)
    return Fail(object.error());
  std::vector<engine::Component*> found;
  CollectComponentsNamed(**object, engine::Collider::StaticClass().name, found);
  std::vector<ColliderInfo> colliders;
  for (engine::Component* component : found) {
    const auto& collider = static_cast<const engine::Collider&>(*component);
    ColliderInfo info;
    info.path = ObjectPath(collider.object());
    info.shape = collider.shape;
    info.center = collider.WorldCenter();
    info.radius = collider.WorldRadius();
    info.size = collider.WorldHalfExtents() * 2.0f;
    info.enabled = collider.enabled();
    info.is_trigger = collider.is_trigger;
    info.active = collider.object().IsActiveInHierarchy();
    info.tag = collider.object().tag();
    colliders.push_back(std::move(info));
  }
  return colliders;
}

// --- Input ---------------------------------------------------------------------------------

void Harness::Pointer(PointerAction action, engine::Vec2 position) {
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

// --- Preferences ---------------------------------------------------------------------------

engine::PreferenceStore& Harness::prefs() const {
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

Status Harness::SetPref(std::string_view key, PrefType type, const engine::Value& value) {
  engine::World& world = RunningWorld();
  std::string error;
  switch (type) {
    case PrefType::kInt: {
      int number = 0;
      error = engine::FieldCodec<int>::Decode(value, number, world);
      if (error.empty())
        prefs_->SetInt(key, number);
      break;
    }
    case PrefType::kFloat: {
      float number = 0;
      error = engine::FieldCodec<float>::Decode(value, number, world);
      if (error.empty())
        prefs_->SetFloat(key, number);
      break;
    }
    case PrefType::kString: {
      std::string text;
      error = engine::FieldCodec<std::string>::Decode(value, text, world);
      if (error.empty())
        prefs_->SetString(key, text);
      break;
    }
  }
  if (!error.empty())
    return Fail("preference \"" + std::string(key) + "\": " + error);
  return {};
}

// --- Record --------------------------------------------------------------------------------

std::size_t Harness::event_count() const {
  return ended_events_.size() + (world_ ? world_->journal().events().size() : 0);
}

std::vector<engine::JournalEvent> Harness::Events(std::size_t since) const {
  std::vector<engine::JournalEvent> events;
  if (since < ended_events_.size())
    events.assign(ended_events_.begin() + static_cast<std::ptrdiff_t>(since), ended_events_.end());
  if (world_) {
    const auto& current = world_->journal().events();
    const std::size_t skip = since > ended_events_.size() ? since - ended_events_.size() : 0;
    if (skip < current.size())
      events.insert(events.end(), current.begin() + static_cast<std::ptrdiff_t>(skip),
                    current.end());
  }
  return events;
}

}  // namespace headless
