/*
 * Runs the world's frame and the life of its objects: Step takes time, input, posted callbacks,
 * start steps, physics, updates and the interface pass in a fixed order, then switches scenes and
 * removes objects last. Objects are linked by Adopt and, inside an assembly, get their creation
 * steps when the outermost EndAssembly runs. Behaviours are entered in one list per hook, which
 * the frame passes walk by index. Destroy only queues; RemoveDestroyed does the work once no pass
 * is walking the lists, and hands the removed tree to KeepSpare. Game code is run under an
 * ActingScope, so acting() can name its object.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/class_binder.h"
#include "engine/physics/trigger_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/immediate_ui.h"
#include "engine/ui/ui_events.h"

namespace engine {

// The parameter is moved into settings_ first, so later initialisers must read the member and not
// the parameter. The scheduler keeps working through time_ and this object, both of which it is
// given here.
World::World(WorldSettings settings, PreferenceStore& prefs)
    : settings_(std::move(settings)),
      random_(settings_.seed),
      prefs_(&prefs),
      resources_(settings_.resources_root),
      application_(log_),
      triggers_(std::make_unique<TriggerSystem>()),
      ui_events_(std::make_unique<UiEvents>()),
      immediate_ui_(std::make_unique<ImmediateUi>()),
      mixer_(std::make_unique<AudioMixer>(AudioMixerDesc{{{"Master", "", {}}}})),
      scene_loader_(log_, settings_.async_load_seconds),
      scheduler_(time_, *this) {
  screen_.SetObserver(this);
  // Each log line is also entered in the journal, stamped with the frame it was written in.
  log_.AddListener([this](std::string_view line) {
    JournalEvent e{JournalEvent::Kind::kLog};
    e.text = std::string(line);
    e.frame = time_.frame_count();
    journal_.Add(std::move(e));
  });
  application_.SetUrlOpener({});
  // Static state of game classes belongs to one launch.
  for (const ClassInfo* cls : ClassRegistry::All()) {
    // A class without static state leaves reset_statics empty and is skipped.
    if (cls->reset_statics)
      cls->reset_statics();
  }
  // These are starting capacities, not limits; a larger scene makes the lists grow as usual.
  behaviours_.reserve(1024);
  updates_.reserve(1024);
  fixed_updates_.reserve(256);
  late_updates_.reserve(256);
  gui_updates_.reserve(32);
  start_queue_.reserve(256);
  start_batch_.reserve(256);
  destroy_queue_.reserve(64);
}

World::~World() {
  // Objects go before the systems they are registered with.
  active_scene_.reset();
  // Members are destroyed in reverse order of declaration, so without these explicit steps the
  // behaviour lists, queues and copy buffers declared after kept_ would be gone before the
  // objects.
  kept_.clear();
}

// The previous mixer is destroyed here, so a reference taken earlier from mixer() no longer holds.
void World::ConfigureMixer(const AudioMixerDesc& description) {
  mixer_ = std::make_unique<AudioMixer>(description);
}

DateTime World::Now() const {
  // Without a source the result is a default DateTime, not the machine's clock.
  if (now_source_)
    return now_source_();
  return DateTime{};
}

// The lock covers only the push. Step swaps the list out before running it, so a callback posted
// while others are being delivered waits for the next frame.
void World::Post(std::function<void()> callback) {
  const std::lock_guard<std::mutex> lock(posted_mutex_);
  posted_.push_back(std::move(callback));
}

void World::OnResolutionRequest(const ResolutionRequest& request) {
  JournalEvent e{JournalEvent::Kind::kResolution};
  e.width = request.width;
  e.height = request.height;
  e.fullscreen = request.fullscreen;
  e.frame = time_.frame_count();
  journal_.Add(std::move(e));
}

void World::OnSleepTimeout(int timeout) {
  JournalEvent e{JournalEvent::Kind::kSleepTimeout};
  e.value = timeout;
  e.frame = time_.frame_count();
  journal_.Add(std::move(e));
}

// --- Scenes ------------------------------------------------------------------------------------

std::string World::active_scene_name() const {
  return active_scene_ ? active_scene_->name() : std::string();
}

// The old scene is removed before this returns. A behaviour that called it from its own step would
// lose its object under its feet; LoadScene waits for the safe point instead.
bool World::OpenScene(std::string_view name) {
  if (!HasScene(name)) {
    log_.Write("Scenes: there is no scene named \"" + std::string(name) + "\"");
    return false;
  }
  OpenSceneNow(std::string(name));
  return true;
}

void World::SwitchSceneIfPending() {
  // An empty name means that no request is due this frame.
  const std::string name = scene_loader_.TakePending();
  if (!name.empty())
    OpenSceneNow(name);
}

// The order matters: the old scene's objects go first, then the new scene becomes active, then its
// builder runs inside an assembly, so no creation step sees a half-built scene or an object of the
// old one, apart from kept objects.
void World::OpenSceneNow(const std::string& name) {
  if (active_scene_) {
    for (const auto& root : active_scene_->roots_) {
      if (!root->pending_destroy_)
        Destroy(*root);
    }
    // This has to come before the reset, since DestroyNow reaches the root list through the
    // object's scene_ pointer.
    RemoveDestroyed();
    active_scene_.reset();
  }
  auto scene = std::make_unique<Scene>(name);
  active_scene_ = std::move(scene);
  ++scenes_opened_;
  {
    JournalEvent e{JournalEvent::Kind::kScene};
    e.text = name;
    e.frame = time_.frame_count();
    journal_.Add(std::move(e));
  }
  // A name with no builder still opens, as a scene without objects, and the hook is called for it
  // too.
  const SceneBuilder* builder = scene_loader_.Find(name);
  BeginAssembly();
  building_scene_ = active_scene_.get();
  if (builder && *builder)
    (*builder)(*this);
  building_scene_ = nullptr;
  if (scene_built_hook_)
    scene_built_hook_(*active_scene_);
  EndAssembly();
}

// --- Objects -----------------------------------------------------------------------------------

void World::UniqueSegment(std::string& segment, const std::string& name,
                          const Object* parent) const {
  // `segment` may already be the object's own, the object linked among its siblings.
  auto taken = [&](const std::string& candidate) {
    // A name is taken when a sibling bears it now or when a removed sibling left it in the retired
    // list.
    auto check = [&](const std::vector<std::unique_ptr<Object>>& list,
                     const std::vector<std::string>& retired) {
      return std::any_of(list.begin(), list.end(),
                         [&](const auto& o) {
                           return &o->path_segment_ != &segment && o->path_segment_ == candidate;
                         }) ||
             std::find(retired.begin(), retired.end(), candidate) != retired.end();
    };
    if (parent)
      return check(parent->children_, parent->retired_segments_);
    // Scene roots and kept roots share one set of names, because FindByPath looks through both
    // together.
    return (active_scene_ && check(active_scene_->roots_, active_scene_->retired_segments_)) ||
           check(kept_, kept_retired_segments_);
  };
  // With the counter at 2, a first "Coin" stays "Coin" and a second becomes "Coin#2". A second
  // "Gem" made after that becomes "Gem#3", since one counter serves all names.
  if (!taken(name)) {
    segment.assign(name);
    return;
  }
  // Suffixes only grow and a removed object's bare name is retired where it lived, so a path is
  // never reused for another object while its parent, or for a root its scene, lives. A scene
  // loaded again names its objects as its first load did, so its own data finds them.
  do {
    // The largest 64-bit number has 20 digits, so 24 characters suffice and the conversion cannot
    // run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, next_suffix_++).ptr;
    segment.reserve(name.size() + 1 + static_cast<std::size_t>(end - digits));
    segment.assign(name).append(1, '#').append(digits, end);
  } while (taken(segment));
}

// The new object must already be linked so that it is counted. With three bare-named siblings and
// two names retired, room is made for five.
void World::RoomToRetire(const std::vector<std::unique_ptr<Object>>& siblings,
                         std::vector<std::string>& retired) {
  // Each bare-named sibling retires its name at most once: with room for all of them, removing
  // an object allocates nothing (steady frames remove pieces).
  const auto bare = std::count_if(siblings.begin(), siblings.end(),
                                  [](const auto& o) { return o->path_segment_ == o->name_; });
  retired.reserve(retired.size() + static_cast<std::size_t>(bare));
}

Object& World::CreateObject(std::string name, Object* parent) {
  return Adopt(std::make_unique<Object>(*this, std::move(name)), parent);
}

// Linking comes before naming, because Named looks up the sibling list through parent_ or scene_.
// Only a root gets a scene_ here; a child is reached through its parent.
Object& World::Adopt(std::unique_ptr<Object> object, Object* parent) {
  Object& created = *object;
  if (parent) {
    created.parent_ = parent;
    parent->children_.push_back(std::move(object));
    created.active_in_hierarchy_ = parent->active_in_hierarchy_;
  } else {
    Scene* scene = building_scene_ ? building_scene_ : active_scene_.get();
    if (!scene) {
      // An object made before any scene was opened gets a nameless scene to live in. This counts
      // as no opening: scenes_opened_ stays as it is and the journal gets no entry.
      active_scene_ = std::make_unique<Scene>("");
      scene = active_scene_.get();
    }
    created.scene_ = scene;
    scene->roots_.push_back(std::move(object));
    created.active_in_hierarchy_ = true;
  }
  Named(created);
  return created;
}

void World::Named(Object& object) {
  Object* parent = object.parent_;
  UniqueSegment(object.path_segment_, object.name_, parent);
  // Only a bare name is ever retired, so an object with a suffix needs no room in the retired
  // list.
  if (object.path_segment_ == object.name_) {
    if (parent)
      RoomToRetire(parent->children_, parent->retired_segments_);
    else
      RoomToRetire(object.scene_->roots_, object.scene_->retired_segments_);
  }
  // During an assembly awake_ is left unset and the object waits for EndAssembly. Outside one it
  // is awake at once, and each component added later runs its creation steps in OnComponentAdded.
  if (assembling()) {
    assembled_.push_back(&object);
  } else {
    object.awake_ = true;
  }
}

// The transform is taken in local terms, so a copy under another parent moves with that parent.
// The recorded pair lets Copy redirect references to the original object.
void World::TakeCopiedFields(Object& to, const Object& from) {
  to.tag_ = from.tag_;
  to.node_.SetLocalPosition(from.node_.local_position());
  to.node_.SetLocalRotation(from.node_.local_rotation());
  to.node_.SetLocalScale(from.node_.local_scale());
  to.copied_from_ = const_cast<Object*>(&from);
  copy_pairs_.emplace_back(const_cast<Object*>(&from), &to);
}

// Expects to run inside an assembly, which Copy opens, so that components are added without
// running their steps before fields are remapped.
Object& World::CopyTree(const Object& from, Object* under) {
  Object& to = CreateObject(from.name_, under);
  TakeCopiedFields(to, from);
  // The flags are set directly, without OnDeactivated, because nothing on this object has been
  // enabled yet.
  if (!from.active_self_) {
    to.active_self_ = false;
    to.active_in_hierarchy_ = false;
  }
  to.components_.reserve(from.components_.size());
  to.children_.reserve(from.children_.size());
  for (const auto& c : from.components_) {
    const ClassInfo& cls = c->Class();
    // A component left out gets no pair, so a reference to it inside the copy goes on pointing at
    // the original's component.
    if (!cls.clone) {
      log_.Write("Copy: " + cls.name + " on " + from.name_ + " cannot be copied; left out");
      continue;
    }
    Component& added = to.AddComponent(cls.clone(*c));
    copy_pairs_.emplace_back(c.get(), &added);
    copy_components_.emplace_back(c.get(), &added);
  }
  for (const auto& child : from.children_) {
    if (!child->pending_destroy_)
      CopyTree(*child, &to);
  }
  return to;
}

// Works in three stages: build or revive the tree while noting (original, copy) pairs, redirect
// the fields of the copied components through those pairs, then let the creation steps run. Awake
// therefore sees references that already point into the copy.
Object& World::Copy(const Object& original, Object* parent) {
  BeginAssembly();
  // The pairs of this copy follow any an unfinished outer copy left in the buffers.
  const std::size_t pairs_base = copy_pairs_.size();
  const std::size_t components_base = copy_components_.size();
  Object* spare = ReviveSpare(original, parent);
  Object& root = spare ? *spare : CopyTree(original, parent);
  const auto pairs_begin = copy_pairs_.begin() + static_cast<std::ptrdiff_t>(pairs_base);
  // Sorting by original lets the remap below find a target by binary search.
  std::sort(pairs_begin, copy_pairs_.end());
  const RemapFn remap = [this, pairs_base](Tracked* target) -> Tracked* {
    const auto begin = copy_pairs_.begin() + static_cast<std::ptrdiff_t>(pairs_base);
    // The null second half makes the search land on the first pair for this target. If a tree A
    // with child B is copied, a field that pointed at B gets B's copy, while a field that pointed
    // at an outside object, or at nothing, is returned unchanged.
    auto it =
        std::lower_bound(begin, copy_pairs_.end(), std::pair<Tracked*, Tracked*>{target, nullptr});
    return it != copy_pairs_.end() && it->first == target ? it->second : target;
  };
  for (std::size_t i = components_base; i < copy_components_.size(); ++i) {
    Component* to = copy_components_[i].second;
    // The walk up the base chain takes in fields listed with base classes. Static fields are
    // passed over, as they are shared with the original.
    for (const ClassInfo* cls = &to->Class(); cls; cls = cls->base) {
      for (const FieldInfo& field : cls->fields) {
        if (field.remap && !field.is_static)
          field.remap(to, remap);
      }
    }
  }
  // The buffers are cut back before EndAssembly, because a creation step may itself call Copy and
  // add its own pairs. Cutting by size keeps the capacity.
  copy_pairs_.resize(pairs_base);
  copy_components_.resize(components_base);
  // Inside an outer assembly this only lowers the depth, and the copy's creation steps wait for
  // the outermost end.
  EndAssembly();
  return root;
}

// Repeated calls queue the object once. It stays linked and alive until RemoveDestroyed, and only
// it is flagged, not its children.
void World::Destroy(Object& object) {
  if (object.pending_destroy_)
    return;
  object.pending_destroy_ = true;
  destroy_queue_.push_back(&object);
}

void World::KeepAcrossScenes(Object& object) {
  if (object.parent_) {
    log_.Write("Scenes: only root objects can be kept across scenes; " + object.name_ + " is not");
    return;
  }
  // A root without a scene_ has been kept already, so a second call changes nothing.
  if (!object.scene_)
    return;
  auto& roots = object.scene_->roots_;
  auto it =
      std::find_if(roots.begin(), roots.end(), [&](const auto& o) { return o.get() == &object; });
  if (it == roots.end())
    return;
  kept_.push_back(std::move(*it));
  roots.erase(it);
  // A null scene_ on a root is what tells DestroyNow to look in kept_. The path segment stays the
  // same across the move.
  object.scene_ = nullptr;
  if (object.path_segment_ == object.name_)
    RoomToRetire(kept_, kept_retired_segments_);
}

// The result is a snapshot of plain pointers, good only until the next removal; objects waiting to
// be removed are left out.
std::vector<Object*> World::Roots() const {
  std::vector<Object*> roots;
  if (active_scene_) {
    for (const auto& o : active_scene_->roots_) {
      if (!o->pending_destroy_)
        roots.push_back(o.get());
    }
  }
  for (const auto& o : kept_) {
    if (!o->pending_destroy_)
      roots.push_back(o.get());
  }
  return roots;
}

namespace {
// Goes parent first and passes over the whole subtree of an object waiting for removal. The two
// results carry over from root to root, so the first inactive match is remembered while the search
// for an active one goes on.
void FindInTree(Object& object, std::string_view name, Object*& active, Object*& inactive) {
  if (object.IsPendingDestroy())
    return;
  if (object.name() == name) {
    if (object.IsActiveInHierarchy()) {
      if (!active)
        active = &object;
    } else if (!inactive) {
      inactive = &object;
    }
  }
  if (active)
    return;
  for (const auto& child : object.children())
    FindInTree(*child, name, active, inactive);
}
}  // namespace

// With an inactive "Door" under the first root and an active one under the second, the second is
// returned. A miss walks every tree.
Object* World::Find(std::string_view name) const {
  Object* active = nullptr;
  Object* inactive = nullptr;
  for (Object* root : Roots()) {
    FindInTree(*root, name, active, inactive);
    if (active)
      return active;
  }
  return inactive;
}

namespace {
// The object a part of a path names among `candidates`: the one with that segment, or failing
// that (its name was retired there, so it carries a suffix) the first active one of that name,
// else the first inactive one.
Object* PickPart(const std::vector<Object*>& candidates, std::string_view part) {
  Object* inactive = nullptr;
  for (Object* o : candidates) {
    if (o->path_segment() == part)
      return o;
  }
  for (Object* o : candidates) {
    if (o->name() != part)
      continue;
    if (o->IsActiveInHierarchy())
      return o;
    if (!inactive)
      inactive = o;
  }
  return inactive;
}
}  // namespace

Object* World::FindByPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (Object* root : Roots()) {
      // Only a suffixed segment such as "Coin#2" is matched here, as it differs from the object's
      // name; a bare name goes to Find, which also looks below the roots.
      if (root->path_segment() == path && root->path_segment() != root->name())
        return root;
    }
    return Find(path);
  }
  Object* at = PickPart(Roots(), path.substr(0, slash));
  std::string_view rest = path.substr(slash + 1);
  // For "Yard/Gate/Bolt" the root is Yard, then Gate is picked among its children, then Bolt among
  // Gate's. A part that matches nothing ends the loop with null, and a trailing slash adds no
  // part.
  while (at && !rest.empty()) {
    const std::size_t next = rest.find('/');
    std::vector<Object*> children;
    for (const auto& child : at->children()) {
      if (!child->IsPendingDestroy())
        children.push_back(child.get());
    }
    at = PickPart(children, rest.substr(0, next));
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
  }
  return at;
}

// Climbs from the object and puts each parent in front, so a Bolt under Gate#3 under Yard gives
// "Yard/Gate#3/Bolt".
std::string World::PathOf(const Object& object) {
  std::string path = object.path_segment();
  for (const Object* p = object.parent(); p; p = p->parent())
    path = p->path_segment() + "/" + path;
  return path;
}

std::vector<Component*> World::FindComponents(const ClassInfo& cls, bool include_inactive) const {
  std::vector<Component*> all;
  for (Object* root : Roots())
    root->GetComponentsInChildren(cls, all, true);
  // Two passes over the same list put active objects first and keep the tree order within each
  // group.
  std::vector<Component*> out;
  for (Component* c : all) {
    if (c->object().IsActiveInHierarchy())
      out.push_back(c);
  }
  if (include_inactive) {
    for (Component* c : all) {
      if (!c->object().IsActiveInHierarchy())
        out.push_back(c);
    }
  }
  return out;
}

// --- Lifecycle ---------------------------------------------------------------------------------

void World::BeginAssembly() {
  ++assembly_depth_;
}

void World::EndAssembly() {
  // Only the outermost end goes on. The depth is zero from here, so a Copy inside a creation step
  // completes an assembly of its own; taking the list into a local keeps that one from disturbing
  // this loop.
  if (--assembly_depth_ > 0)
    return;
  // Steps run in creation order; an object made by a creation step is assembled in a batch of its
  // own, after this one. The list handed back keeps its capacity for the next batch.
  std::vector<Ref<Object>> batch = std::move(assembled_);
  assembled_ = std::move(spare_assembled_);
  assembled_.clear();
  // The lifecycle functions test awake_ before running steps, so the whole batch is marked first
  // and a creation step finds every surviving object of its batch in the same state.
  for (const Ref<Object>& ref : batch) {
    if (Object* object = ref.get())
      object->awake_ = true;
  }
  for (const Ref<Object>& ref : batch) {
    Object* object = ref.get();
    // An earlier step may have removed, queued or deactivated the object. An inactive one is left
    // awake without its steps, and EnableTree runs them at its first activation.
    if (object && !object->pending_destroy_ && object->active_in_hierarchy_) {
      AwakeAndEnable(*object);
    }
  }
  batch.clear();
  spare_assembled_ = std::move(batch);
}

// Enters a behaviour in the list of each hook its class declares, which fixes its place in
// creation order. Its steps run here only if the object is awake and active; otherwise they come
// from EndAssembly or EnableTree.
void World::OnComponentAdded(Component& component) {
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    const std::uint32_t hooks = b->Class().hooks;
    behaviours_.push_back(b);
    if (hooks & kHookFixedUpdate)
      fixed_updates_.push_back(b);
    if (hooks & kHookUpdate)
      updates_.push_back(b);
    if (hooks & kHookLateUpdate)
      late_updates_.push_back(b);
    if (hooks & kHookOnGui)
      gui_updates_.push_back(b);
  }
  component.OnAttached();
  Object& object = component.object();
  if (object.awake_ && object.active_in_hierarchy_) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
      ActingScope acting(*this, object);
      if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
      }
      // Checked after Awake, which may have disabled the behaviour or deactivated its object.
      if (b->enabled() && object.active_in_hierarchy_) {
        b->OnEnable();
        start_queue_.push_back(b);
      }
    }
  }
}

void World::AwakeAndEnable(Object& object) {
  // Index loop: a step may add components to its own object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
    if (!b)
      continue;
    ActingScope acting(*this, object);
    if (!b->awoken_) {
      // Set before the call, so that a path leading back here from inside Awake cannot run it
      // twice.
      b->awoken_ = true;
      b->Awake();
    }
    if (b->enabled() && object.active_in_hierarchy_ && !object.pending_destroy_) {
      b->OnEnable();
      // A behaviour enabled again after its Start is not queued. One that is queued twice before
      // it does no harm, as RunStartSteps checks started_.
      if (!b->started_)
        start_queue_.push_back(b);
    }
  }
}

// The flag goes up before the steps, so they see their object as active. A child switched off by
// its own active_self_ stays off with everything below it.
void World::EnableTree(Object& object) {
  object.active_in_hierarchy_ = true;
  if (object.awake_)
    AwakeAndEnable(object);
  // Goes by index because a step may add children and move the list's storage.
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    Object& child = *object.children_[i];
    if (child.active_self_ && !child.active_in_hierarchy_)
      EnableTree(child);
  }
}

// The flag is cleared after the OnDisable calls, so they still see their object as active, and
// parents come before children. Routines are stopped even on disabled behaviours.
void World::DisableTree(Object& object) {
  if (object.awake_) {
    for (const auto& c : object.components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b)
        continue;
      StopRoutines(*b);
      if (b->awoken_ && b->enabled()) {
        ActingScope acting(*this, object);
        b->OnDisable();
      }
    }
  }
  object.active_in_hierarchy_ = false;
  for (const auto& child : object.children_) {
    if (child->active_in_hierarchy_)
      DisableTree(*child);
  }
}

void World::OnActivated(Object& object) {
  EnableTree(object);
}

void World::OnDeactivated(Object& object) {
  DisableTree(object);
}

void World::OnBehaviourEnabled(Behaviour& behaviour, bool enabled) {
  // Before the object is awake only the enabled flag matters; AwakeAndEnable reads it when the
  // time comes.
  if (!behaviour.object().awake_)
    return;
  ActingScope acting(*this, behaviour.object());
  if (enabled) {
    if (!behaviour.awoken_) {
      behaviour.awoken_ = true;
      behaviour.Awake();
    }
    behaviour.OnEnable();
    if (!behaviour.started_)
      start_queue_.push_back(&behaviour);
  } else if (behaviour.awoken_) {
    // A behaviour that never had its Awake gets no OnDisable either.
    behaviour.OnDisable();
  }
}

template <class Fn>
void World::ForEachBehaviourWith(std::uint32_t hook, Fn&& fn) {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && (b->Class().hooks & hook) && b->IsActiveAndEnabled()) {
      ActingScope acting(*this, b->object());
      fn(*b);
    }
  }
}

void World::RunStartSteps() {
  // Behaviours that a start step creates or enables start in the same step.
  while (!start_queue_.empty()) {
    // The swap lets a Start step push to start_queue_ without touching the list being walked.
    start_batch_.swap(start_queue_);
    for (const Ref<Behaviour>& ref : start_batch_) {
      Behaviour* b = ref.get();
      // A behaviour that is inactive or disabled now drops out of the queue; enabling it later
      // queues it again, since started_ is still false.
      if (!b || b->started_ || !b->IsActiveAndEnabled() || b->object().pending_destroy_)
        continue;
      b->started_ = true;
      ActingScope acting(*this, b->object());
      b->Start();
    }
    start_batch_.clear();
  }
}

template <class Fn>
void World::Dispatch(const std::vector<Behaviour*>& list, Fn&& step) {
  // Index loop over the length at the start: a step may create behaviours and grow the list.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    if (b && b->started_ && b->IsActiveAndEnabled()) {
      ActingScope acting(*this, b->object());
      step(*b);
    }
  }
}

void World::RunFixedStep() {
  time_.SetInFixedStep(true);
  Dispatch(fixed_updates_, [](Behaviour& b) { b.FixedUpdate(); });
  // Triggers are stepped after every FixedUpdate, so they see the positions those steps left, and
  // their handlers still run with the fixed-step flag set.
  triggers_->Step();
  time_.SetInFixedStep(false);
}

// --- Delayed calls and routines ----------------------------------------------------------------

void World::Invoke(Behaviour& target, std::string_view method, float seconds) {
  const MethodInfo* info = target.Class().FindMethod(method, 0);
  if (!info) {
    log_.Write("Invoke: " + target.Class().name + " has no method \"" + std::string(method) +
               "\" that takes no arguments");
    return;
  }
  scheduler_.Invoke(target, *info, seconds);
}

// Says yes for an inactive object, where RunsRoutines says no: only waiting for removal rules out
// a delayed call.
bool World::TakesCalls(const Behaviour& target) const {
  return !target.object().pending_destroy_;
}

bool World::RunsRoutines(const Behaviour& owner) const {
  return owner.object().IsActiveInHierarchy();
}

void World::Call(Behaviour& target, const MethodInfo& method) {
  ActingScope acting(*this, target.object());
  std::string error;
  // The empty argument list fits because Invoke looks up methods that take no arguments.
  method.call(&target, {}, *this, error);
}

void World::Resume(Behaviour& owner, Routine& routine) {
  ActingScope acting(*this, owner.object());
  routine.Resume();
}

// --- Removal -----------------------------------------------------------------------------------

void World::ForgetTree(Object& object) {
  for (const auto& child : object.children_)
    ForgetTree(*child);
  for (const auto& c : object.components_) {
    c->OnDetached();
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      for (auto* list : {&behaviours_, &fixed_updates_, &updates_, &late_updates_, &gui_updates_}) {
        auto it = std::find(list->begin(), list->end(), b);
        // The slot is nulled and not erased, so the positions of the other behaviours hold until
        // CompactLists closes the gaps.
        if (it != list->end())
          *it = nullptr;
      }
      lists_dirty_ = true;
    }
  }
}

// The tree is disabled, then told of its end from parent to child while all of it still exists,
// then taken off the lists, and only then unlinked from its owner.
void World::DestroyNow(Object& object) {
  if (object.active_in_hierarchy_)
    DisableTree(object);
  std::function<void(Object&)> notify = [&](Object& o) {
    for (const auto& c : o.components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      // OnDestroy goes only to behaviours that had their Awake, so an object that was never active
      // leaves without it.
      if (b && b->awoken_ && (b->Class().hooks & kHookOnDestroy)) {
        ActingScope acting(*this, o);
        b->OnDestroy();
      }
    }
    for (const auto& child : o.children_)
      notify(*child);
  };
  notify(object);
  ForgetTree(object);
  std::vector<std::unique_ptr<Object>>* owner_list = nullptr;
  std::vector<std::string>* retired = nullptr;
  if (object.parent_) {
    owner_list = &object.parent_->children_;
    retired = &object.parent_->retired_segments_;
  } else if (object.scene_) {
    owner_list = &object.scene_->roots_;
    retired = &object.scene_->retired_segments_;
  } else {
    owner_list = &kept_;
    retired = &kept_retired_segments_;
  }
  // Suffixed segments need no retiring, since the counter does not come back to a number. The
  // string moves into room that RoomToRetire made earlier.
  if (object.path_segment_ == object.name_)
    retired->push_back(std::move(object.path_segment_));
  auto it = std::find_if(owner_list->begin(), owner_list->end(),
                         [&](const auto& o) { return o.get() == &object; });
  if (it == owner_list->end())
    return;
  std::unique_ptr<Object> gone = std::move(*it);
  owner_list->erase(it);
  KeepSpare(std::move(gone));
}

void World::RemoveDestroyed() {
  // Destroy steps can destroy more objects; those go in the same pass.
  for (std::size_t i = 0; i < destroy_queue_.size(); ++i) {
    Object* object = destroy_queue_[i].get();
    if (!object)
      continue;
    // A child whose parent is also going goes with it.
    bool ancestor_going = false;
    // If a crate and its lid are both queued, the lid is passed over here and removed by the
    // crate's DestroyNow.
    for (Object* p = object->parent_; p; p = p->parent_)
      ancestor_going |= p->pending_destroy_;
    if (ancestor_going)
      continue;
    DestroyNow(*object);
  }
  destroy_queue_.clear();
  CompactLists();
}

// Closes all gaps in one sweep per list, and does nothing in a frame that removed no behaviour.
void World::CompactLists() {
  if (!lists_dirty_)
    return;
  for (auto* list : {&behaviours_, &fixed_updates_, &updates_, &late_updates_, &gui_updates_}) {
    std::erase(*list, nullptr);
  }
  lists_dirty_ = false;
}

// --- Frame -------------------------------------------------------------------------------------

void World::Step(double real_seconds) {
  time_.BeginFrame(real_seconds);
  input_.Sample();
  stage_ = Stage::kInterfaceEvents;
  // A press on a tuning panel's control is the panel's, not the interface's under it.
  if (!immediate_ui_->TakePointer(input_))
    ui_events_->Process(input_);

  stage_ = Stage::kPostedCallbacks;
  {
    // Run outside the lock: a callback may post the next frame's, and a worker may post meanwhile.
    const std::lock_guard<std::mutex> lock(posted_mutex_);
    // delivering_ was emptied last frame, so posted_ becomes an empty list that keeps its
    // capacity, and the lock is held only for the swap.
    delivering_.swap(posted_);
  }
  for (auto& callback : delivering_)
    callback();
  delivering_.clear();

  stage_ = Stage::kFrameWork;
  // Start steps come before physics and updates, so a behaviour made since the last frame gets its
  // Start and its first updates in the same frame.
  RunStartSteps();

  fixed_step_.Accumulate(time_.delta_time());
  // A short frame may run no fixed step and a long one several; what is left in the accumulator
  // carries over to the next frame.
  while (fixed_step_.TakeStep(time_.fixed_delta_time()))
    RunFixedStep();

  Dispatch(updates_, [](Behaviour& b) { b.Update(); });
  scheduler_.RunDue();
  Dispatch(late_updates_, [](Behaviour& b) { b.LateUpdate(); });
  // Taken from the screen each frame, so a change of size shows in the next interface pass.
  immediate_ui_->SetLayout(ImmediateUiLayout::ForScreen(screen_.width(), screen_.height()));
  immediate_ui_->Begin();
  Dispatch(gui_updates_, [this](Behaviour& b) { b.OnGui(*immediate_ui_); });
  immediate_ui_->End();

  // Loads advance by unscaled time, so they go on while the time scale slows or stops the game.
  scene_loader_.Advance(time_.unscaled_delta_time());
  SwitchSceneIfPending();
  // A switch has already emptied the queue for the old scene; this call also removes what the new
  // scene's creation steps destroyed.
  RemoveDestroyed();
  prefs_->EndFrame();
  stage_ = Stage::kBetweenFrames;
}

ClockState World::clock_state() const {
  return {time_.time(), time_.unscaled_time(), fixed_step_.accumulated(), time_.time_scale(),
          time_.fixed_delta_time()};
}

// The accumulator is put back with the clocks, so the time left over towards the next fixed step
// is not lost.
void World::RestoreClockState(const ClockState& state) {
  time_.RestoreSinceLaunch(state.time, state.unscaled_time);
  fixed_step_.Restore(state.fixed_accumulated);
  time_.SetTimeScale(state.time_scale);
  time_.SetFixedDeltaTime(state.fixed_delta_time);
}

void World::SetPaused(bool paused) {
  // Setting the same state again is ignored, so behaviours hear each change once.
  if (application_.is_paused() == paused)
    return;
  application_.SetPaused(paused);
  ForEachBehaviourWith(kHookApplicationPause,
                       [paused](Behaviour& b) { b.OnApplicationPause(paused); });
  // Comes after the handlers, so preferences they set while pausing are written too.
  if (paused)
    prefs_->Flush();
}

void World::Quit() {
  SetPaused(true);
  // SetPaused returns early if the application is already paused, so this flush covers what was
  // set since then.
  prefs_->Flush();
}

}  // namespace engine
