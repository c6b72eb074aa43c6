// Copies of templates made ahead and handed out again (World::Pool): a kept copy is reset to its
// template in place, so laying a copy and removing it later take no memory in a running scene.
#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_system.h"

namespace engine {
namespace {

// Whether `kept` has the shape a copy of `from` would have now, every component of a class that
// can be reset in place.
bool Fits(const Object& kept, const Object& from) {
  const auto& components = from.components();
  if (kept.components().size() != components.size())
    return false;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const ClassInfo& cls = components[i]->Class();
    if (&kept.components()[i]->Class() != &cls || !cls.assign)
      return false;
  }
  std::size_t next = 0;
  for (const auto& child : from.children()) {
    if (child->IsPendingDestroy())
      continue;
    if (next == kept.children().size() || !Fits(*kept.children()[next], *child))
      return false;
    ++next;
  }
  return next == kept.children().size();
}

std::size_t CollidersIn(const Object& object) {
  std::size_t count = 0;
  for (const auto& c : object.components())
    count += c->Class().IsA(Collider::StaticClass()) ? 1 : 0;
  for (const auto& child : object.children())
    count += CollidersIn(*child);
  return count;
}

}  // namespace

void World::Pool(const Object& original, std::size_t count) {
  Scene* scene = building_scene_ ? building_scene_ : active_scene_.get();
  if (!scene)
    return;
  Scene::CopyPool* pool = FindPool(original);
  if (!pool)
    pool = &scene->pools_.emplace_back(Scene::CopyPool{const_cast<Object*>(&original), {}});
  pool->spares.reserve(count);
  while (pool->spares.size() < count) {
    std::unique_ptr<Object> spare = BuildSpare(original);
    if (!spare) {
      log_.Write("Copy: " + original.name_ +
                 " has a part that cannot be reset in place; its copies are made as they are laid");
      return;
    }
    pool->spares.push_back(std::move(spare));
  }
  // The trigger system's lists have room for every copy kept to be live at once.
  std::size_t colliders = triggers_->collider_count();
  for (const Scene::CopyPool& each : scene->pools_) {
    if (const Object* kept = each.original.get())
      colliders += CollidersIn(*kept) * each.spares.capacity();
  }
  triggers_->Reserve(colliders);
}

Scene::CopyPool* World::FindPool(const Object& original) const {
  Scene* scene = building_scene_ ? building_scene_ : active_scene_.get();
  if (!scene)
    return nullptr;
  for (Scene::CopyPool& pool : scene->pools_) {
    if (pool.original.get() == &original)
      return &pool;
  }
  return nullptr;
}

std::unique_ptr<Object> World::BuildSpare(const Object& from) {
  // Out of every tree and list: the world sees it only once ResetTree has made it a copy.
  auto spare = std::make_unique<Object>(*this, from.name_);
  // Room for the longest segment a copy can get, the name and a suffix.
  spare->path_segment_.reserve(from.name_.size() + 24);
  spare->components_.reserve(from.components_.size());
  for (const auto& c : from.components_) {
    const ClassInfo& cls = c->Class();
    if (!cls.clone || !cls.assign)
      return nullptr;
    std::unique_ptr<Component> copy = cls.clone(*c);
    copy->object_ = spare.get();
    spare->components_.push_back(std::move(copy));
  }
  spare->children_.reserve(from.children_.size());
  spare->retired_segments_.reserve(from.children_.size());
  for (const auto& child : from.children_) {
    if (child->pending_destroy_)
      continue;
    std::unique_ptr<Object> kept = BuildSpare(*child);
    if (!kept)
      return nullptr;
    kept->parent_ = spare.get();
    spare->children_.push_back(std::move(kept));
  }
  return spare;
}

void World::StartOver(Object& kept, const Object& from) {
  kept.name_ = from.name_;
  kept.path_segment_.clear();
  kept.retired_segments_.clear();
  kept.awake_ = false;
  kept.pending_destroy_ = false;
}

void World::RenewHandles(Object& object) {
  object.RenewHandle();
  for (const auto& c : object.components_)
    c->RenewHandle();
  for (const auto& child : object.children_)
    RenewHandles(*child);
}

Object* World::ReviveSpare(const Object& original, Object* parent) {
  Scene::CopyPool* pool = FindPool(original);
  if (!pool || pool->spares.empty())
    return nullptr;
  std::unique_ptr<Object> spare = std::move(pool->spares.back());
  pool->spares.pop_back();
  // A template changed since this copy was kept: the copy is let go and a new one made.
  if (!Fits(*spare, original))
    return nullptr;
  StartOver(*spare, original);
  Object& root = Adopt(std::move(spare), parent);
  ResetTree(root, original);
  return &root;
}

void World::ResetTree(Object& to, const Object& from) {
  // What CopyTree does for a new object, on the kept one.
  TakeCopiedFields(to, from);
  to.active_self_ = from.active_self_;
  if (!from.active_self_)
    to.active_in_hierarchy_ = false;
  for (std::size_t i = 0; i < from.components_.size(); ++i) {
    Component& source = *from.components_[i];
    Component& kept = *to.components_[i];
    source.Class().assign(kept, source);
    OnComponentAdded(kept);
    copy_pairs_.emplace_back(&source, &kept);
    copy_components_.emplace_back(&source, &kept);
  }
  std::size_t next = 0;
  for (const auto& child : from.children_) {
    if (child->pending_destroy_)
      continue;
    Object& kept = *to.children_[next++];
    StartOver(kept, *child);
    kept.active_in_hierarchy_ = to.active_in_hierarchy_;
    Named(kept);
    ResetTree(kept, *child);
  }
}

void World::KeepSpare(std::unique_ptr<Object> gone) {
  const Object* original = gone->copied_from_.get();
  Scene::CopyPool* pool = original ? FindPool(*original) : nullptr;
  if (!pool || pool->spares.size() == pool->spares.capacity() || !Fits(*gone, *original))
    return;
  // References to the removed copy read as null from here on, as if it were gone.
  RenewHandles(*gone);
  gone->parent_ = nullptr;
  gone->scene_ = nullptr;
  pool->spares.push_back(std::move(gone));
}

}  // namespace engine
