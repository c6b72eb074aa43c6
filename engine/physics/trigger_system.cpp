#include "engine/physics/trigger_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

using WorldShape = TriggerSystem::WorldShape;

bool SphereBox(Vec3 center, float radius, const WorldShape& box) {
  // The sphere's centre in the box's frame, measured in world units along the box's axes.
  const Vec3 local = box.rotation.Inverse().Rotate(center - box.center);
  const Vec3 half = box.half_extents;
  // The box point closest to the sphere's centre; a centre inside the box is its own closest
  // point, so the distance is zero. With half extents of 1 and radius 0.5, a centre at (1.3, 0, 0)
  // gives (1, 0, 0), and 0.09 <= 0.25 is a hit.
  const Vec3 nearest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                     std::clamp(local.z, -half.z, half.z)};
  const Vec3 d = local - nearest;
  return Dot(d, d) <= radius * radius;
}

// The axis-aligned bounds of a box in world space.
void BoxBounds(const WorldShape& box, Vec3& lo, Vec3& hi) {
  const Vec3 half = box.half_extents;
  const Quat q = box.rotation;
  const Vec3 ax = q.Rotate({half.x, 0, 0});
  const Vec3 ay = q.Rotate({0, half.y, 0});
  const Vec3 az = q.Rotate({0, 0, half.z});
  // Each world axis sums what the three turned box axes reach along it. Half extents of 1 turned
  // 45 degrees about y reach about 0.71 + 0.71 = 1.41 along x and z, and still 1 along y.
  const Vec3 extent{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                    std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                    std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  lo = box.center - extent;
  hi = box.center + extent;
}

template <class Fn>
void ForTriggerHandlers(Object& object, Fn&& fn) {
  // Index loop: a handler may add components.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(object.components()[i].get());
    if (b && b->IsActiveAndEnabled()) {
      World::ActingScope acting(object.world(), object);
      fn(*b);
    }
  }
}

}  // namespace

void TriggerSystem::Add(Collider& collider) {
  colliders_.push_back({&collider, collider.attached_body()});
  // Room for every collider to be live at once (and, with one moving body, touching it), made
  // as a collider comes rather than in a step, and grown as the list grows (by doubling), so a
  // track that lays more pieces than ever before asks for memory now and then, not on each.
  Reserve(colliders_.capacity());
}

void TriggerSystem::Reserve(std::size_t colliders) {
  colliders_.reserve(colliders);
  const std::size_t room = colliders_.capacity();
  triggers_.reserve(room);
  moving_.reserve(room);
  contacts_.reserve(room);
  next_contacts_.reserve(room);
}

void TriggerSystem::Remove(Collider& collider) {
  std::erase_if(colliders_, [&collider](const Entry& e) { return e.collider == &collider; });
}
void TriggerSystem::Add(Rigidbody& body) {
  bodies_.push_back(&body);
  ++body_generation_;
}
void TriggerSystem::Remove(Rigidbody& body) {
  std::erase(bodies_, &body);
  ++body_generation_;
}

bool TriggerSystem::IsLive(const Collider& collider) {
  const Object& o = collider.object();
  // An object waiting for removal stays enrolled until the frame's safe point, so it is filtered
  // out here.
  return collider.enabled() && o.IsActiveInHierarchy() && !o.IsPendingDestroy();
}

TriggerSystem::WorldShape TriggerSystem::ShapeOf(Collider& collider, const Rigidbody* body) {
  WorldShape shape;
  shape.collider = &collider;
  shape.body = body;
  Vec3 position, scale;
  collider.node().WorldPose(position, shape.rotation, scale);
  shape.center = position + shape.rotation.Rotate(collider.center * scale);
  // Absolute scale keeps a mirrored object's sizes from turning negative: size (1, 1, 1) at scale
  // (-2, 1, 1) gives half extents (1, 0.5, 0.5).
  const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  shape.radius = collider.radius * std::max({s.x, s.y, s.z});
  shape.half_extents = collider.size * s * 0.5f;
  return shape;
}

bool TriggerSystem::Overlap(const Collider& a, const Collider& b) {
  return Overlap(ShapeOf(const_cast<Collider&>(a), nullptr),
                 ShapeOf(const_cast<Collider&>(b), nullptr));
}

bool TriggerSystem::Overlap(const WorldShape& a, const WorldShape& b) {
  using Shape = Collider::Shape;
  const Shape sa = a.collider->shape;
  const Shape sb = b.collider->shape;
  if (sa == Shape::kSphere && sb == Shape::kSphere) {
    const Vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return Dot(d, d) <= r * r;
  }
  if (sa == Shape::kSphere)
    return SphereBox(a.center, a.radius, b);
  if (sb == Shape::kSphere)
    return SphereBox(b.center, b.radius, a);
  // Box against box is tested on world bounds: conservative for turned boxes, exact for aligned
  // ones. Every moving collider in the game is a sphere.
  Vec3 alo, ahi, blo, bhi;
  BoxBounds(a, alo, ahi);
  BoxBounds(b, blo, bhi);
  return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
         blo.z <= ahi.z;
}

// Sorting and both binary searches must share this order. Comparing generations as well as slots
// keeps a contact distinct from one whose handle merely has the same slot.
bool TriggerSystem::Less(const Contact& a, const Contact& b) {
  if (a.trigger.slot != b.trigger.slot)
    return a.trigger.slot < b.trigger.slot;
  if (a.trigger.generation != b.trigger.generation) {
    return a.trigger.generation < b.trigger.generation;
  }
  if (a.other.slot != b.other.slot)
    return a.other.slot < b.other.slot;
  return a.other.generation < b.other.generation;
}

void TriggerSystem::SendEnter(Collider& trigger, Collider& other) {
  ForTriggerHandlers(trigger.object(), [&](Behaviour& b) { b.OnTriggerEnter(other); });
  ForTriggerHandlers(other.object(), [&](Behaviour& b) { b.OnTriggerEnter(trigger); });
  // A body above the collider hears of the contact too; when both share an object, its behaviours
  // were already called by the line before.
  if (Rigidbody* body = other.attached_body(); body && &body->object() != &other.object()) {
    ForTriggerHandlers(body->object(), [&](Behaviour& b) { b.OnTriggerEnter(trigger); });
  }
}

void TriggerSystem::SendExit(Collider& trigger, Collider& other) {
  ForTriggerHandlers(trigger.object(), [&](Behaviour& b) { b.OnTriggerExit(other); });
  ForTriggerHandlers(other.object(), [&](Behaviour& b) { b.OnTriggerExit(trigger); });
  if (Rigidbody* body = other.attached_body(); body && &body->object() != &other.object()) {
    ForTriggerHandlers(body->object(), [&](Behaviour& b) { b.OnTriggerExit(trigger); });
  }
}

void TriggerSystem::Step() {
  for (Rigidbody* body : bodies_)
    body->ApplyPendingPose();

  if (entries_generation_ != body_generation_) {
    for (Entry& entry : colliders_)
      entry.body = entry.collider->attached_body();
    entries_generation_ = body_generation_;
  }
  moving_.clear();
  triggers_.clear();
  for (const Entry& entry : colliders_) {
    Collider* c = entry.collider;
    if (!IsLive(*c))
      continue;
    const Rigidbody* body = entry.body;
    // Every pair needs a trigger and a moving collider, so one that is neither cannot meet
    // anything. A moving trigger goes into both lists.
    if (!body && !c->is_trigger)
      continue;
    const WorldShape shape = ShapeOf(*c, body);
    if (body)
      moving_.push_back(shape);
    if (c->is_trigger)
      triggers_.push_back(shape);
  }
  next_contacts_.clear();
  for (const WorldShape& trigger : triggers_) {
    for (const WorldShape& other : moving_) {
      // Colliders of one body do not meet each other. A trigger without a body has null here,
      // which matches no moving collider.
      if (other.collider == trigger.collider || other.body == trigger.body)
        continue;
      // Two moving triggers meet once, not once from each side.
      if (other.collider->is_trigger && trigger.body &&
          other.collider->handle().slot < trigger.collider->handle().slot) {
        // For slots 3 and 7, the pair with 3 as the trigger is kept and the reverse is dropped.
        continue;
      }
      if (Overlap(trigger, other)) {
        next_contacts_.push_back({trigger.collider->handle(), other.collider->handle()});
      }
    }
  }
  std::sort(next_contacts_.begin(), next_contacts_.end(), Less);

  // Contacts that ended: an exit only when both colliders are still switched on.
  for (const Contact& old : contacts_) {
    if (std::binary_search(next_contacts_.begin(), next_contacts_.end(), old, Less))
      continue;
    // Resolved and checked for each contact, as an earlier handler may have switched a collider
    // off. Such a contact is dropped silently, and an overlap after switching back on counts as a
    // new enter.
    auto* trigger = static_cast<Collider*>(HandleTable::Resolve(old.trigger));
    auto* other = static_cast<Collider*>(HandleTable::Resolve(old.other));
    if (trigger && other && IsLive(*trigger) && IsLive(*other))
      SendExit(*trigger, *other);
  }
  // Swap before sending enters, so a handler that asks sees the new contacts.
  contacts_.swap(next_contacts_);
  for (const Contact& now : contacts_) {
    // After the swap next_contacts_ holds the previous step's contacts, still sorted, so a pair
    // found there is continuing and gets no second enter.
    if (std::binary_search(next_contacts_.begin(), next_contacts_.end(), now, Less))
      continue;
    auto* trigger = static_cast<Collider*>(HandleTable::Resolve(now.trigger));
    auto* other = static_cast<Collider*>(HandleTable::Resolve(now.other));
    if (trigger && other && IsLive(*trigger) && IsLive(*other))
      SendEnter(*trigger, *other);
  }
}

}  // namespace engine
