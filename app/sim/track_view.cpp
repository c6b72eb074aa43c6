/*
 * Turns the laid pieces into hazards and pickups, each given by roll and distance ahead. Read
 * first takes the ball's position, radius and orbit, then walks the controller's pieces once:
 * walls are judged by their doors, other pieces by the trigger type on their first child. Box
 * sizes become half-angles that already allow for the ball's radius, so a plan can treat the ball
 * as a point. Each Read replaces the results of the one before.
 */
#include "app/sim/track_view.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "run/controller.h"
#include "run/example_wall.h"
#include "run/part_rotation.h"
#include "run/trigger_capsule.h"
#include "run/trigger_example_door.h"
#include "run/trigger_money.h"
#include "run/trigger_stone.h"

namespace starbore::sim {
namespace {

// A piece this far behind the ball's centre can still touch it: the thickest piece is 0.6 deep
// and the ball 0.9 across.
constexpr float kBehind = 0.8f;
// Room for the busiest stretch of track, so reads do not grow the buffers.
constexpr std::size_t kCapacity = 128;

// The half-angle, degrees, within which a ball on its orbit comes within `reach` of a line
// through the axis.
float HalfAngle(float reach, float orbit) {
  // A ball centre at angle a from the line is orbit * sin(a) away from it, hence the arcsine:
  // reach 0.5 on orbit 1 gives 30 degrees. A reach beyond the orbit is capped at 90 degrees, as
  // asin has no answer above 1.
  return std::asin(std::min(1.0f, reach / orbit)) * engine::kRadiansToDegrees;
}

const engine::Collider* LiveBox(const engine::Object& object) {
  const auto* box = object.GetComponent<engine::Collider>();
  if (!box || !box->enabled() || !object.IsActiveInHierarchy())
    return nullptr;
  return box;
}

// Degrees per second about the tube's axis of a node turned about its own z axis.
float RollRate(const engine::Object& spinner) {
  const auto* rotation = spinner.GetComponent<PartRotation>();
  if (!rotation)
    return 0;
  // A node whose z axis points back along the tube turns the opposite way in world terms, so its
  // speed changes sign.
  const float axis = spinner.node().rotation().Rotate({0, 0, 1}).z;
  return axis < 0 ? -rotation->speedRotate : rotation->speedRotate;
}

}  // namespace

float RollOf(float x, float y) {
  // These arguments put zero at the bottom: (0, -1) gives 0, (1, 0) gives 90, and (-1, 0) gives
  // -90, which becomes 270.
  const float degrees = std::atan2(x, -y) * engine::kRadiansToDegrees;
  return degrees < 0 ? degrees + 360.0f : degrees;
}

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  // fmod keeps the sign of its first argument: an input of -190 leaves -10 here, becomes 350 and
  // returns as 170.
  if (d < 0)
    d += 360.0f;
  return d - 180.0f;
}

TrackView::TrackView() {
  hazards_.reserve(kCapacity);
  pickups_.reserve(kCapacity);
  walls_.reserve(kCapacity);
}

void TrackView::Read(const Controller& controller, float range) {
  hazards_.clear();
  pickups_.clear();
  walls_.clear();
  const engine::Object& ball = *controller.sphereTr;
  ball_z_ = ball.node().position().z;
  ball_roll_ = controller.controllerTr->node().euler().z;
  const auto* ball_collider = ball.GetComponent<engine::Collider>();
  const float ball_radius = ball_collider ? ball_collider->radius : 0;
  const engine::Vec3 offset = ball.node().local_position();
  // The lower bound keeps HalfAngle from dividing by zero when the ball sits on the axis.
  const float orbit = std::max(std::hypot(offset.x, offset.y), 1e-3f);

  for (const auto& child : controller.parentParts->children()) {
    const engine::Object& piece = *child;
    if (piece.IsPendingDestroy() || !piece.IsActiveInHierarchy())
      continue;
    if (const auto* wall = piece.GetComponent<ExampleWall>()) {
      const float z = piece.node().position().z;
      // Recorded before the range test, so walls behind the ball stay listed while they are laid.
      walls_.push_back(z);
      const float ahead = z - ball_z_;
      if (ahead < -kBehind || ahead > range)
        continue;
      // Until the wall has started, every door reads open: no door to aim for yet.
      const TriggerExampleDoor* open = nullptr;
      int open_doors = 0;
      bool armed = false;
      for (const auto& door : wall->doors) {
        if (!door)
          continue;
        armed = armed || LiveBox(door->object());
        if (!door->badAnswer) {
          open = door.get();
          ++open_doors;
        }
      }
      // One live door arms the wall, but exactly one must read open, or there is no single roll to
      // aim for.
      if (!armed || open_doors != 1)
        continue;
      const engine::Object& door = open->object();
      const engine::Vec3 centre =
          door.node().TransformPoint(door.GetComponent<engine::Collider>()->center);
      const engine::Node* spinner = door.node().parent();
      const engine::Collider& box = *door.GetComponent<engine::Collider>();
      // The opening spans 45 degrees either side, less the ball's own half-angle: a radius half
      // the orbit takes off 30 and leaves 15.
      hazards_.push_back({Hazard::Kind::kWall, ahead, RollOf(centre.x, centre.y),
                          spinner ? RollRate(spinner->object()) : 0,
                          45.0f - HalfAngle(ball_radius, orbit), box.size.z * 0.5f + ball_radius});
      continue;
    }
    if (piece.children().empty())
      continue;
    const engine::Object& part = *piece.children().front();
    const engine::Collider* box = LiveBox(part);
    if (!box)
      continue;
    const engine::Vec3 centre = part.node().TransformPoint(box->center);
    const float ahead = centre.z - ball_z_;
    if (ahead < -kBehind || ahead > range)
      continue;
    if (part.GetComponent<TriggerStone>()) {
      if (part.GetComponent<PartRotation>()) {
        // A bar is placed by the direction of its own x axis; either end will do, since kBar also
        // covers the opposite roll.
        const engine::Vec3 along = part.node().rotation().Rotate({1, 0, 0});
        hazards_.push_back({Hazard::Kind::kBar, ahead, RollOf(along.x, along.y), RollRate(part),
                            HalfAngle(box->size.y * 0.5f + ball_radius, orbit),
                            box->size.z * 0.5f + ball_radius});
      } else {
        hazards_.push_back({Hazard::Kind::kObstacle, ahead, RollOf(centre.x, centre.y), 0,
                            HalfAngle(box->size.x * 0.5f + ball_radius, orbit),
                            box->size.z * 0.5f + ball_radius});
      }
    } else if (part.GetComponent<TriggerMoney>() || part.GetComponent<TriggerCapsule>()) {
      const auto kind =
          part.GetComponent<TriggerMoney>() ? Pickup::Kind::kDiamond : Pickup::Kind::kCapsule;
      pickups_.push_back({kind, ahead, RollOf(centre.x, centre.y),
                          HalfAngle(box->size.x * 0.5f + ball_radius, orbit)});
    }
  }
}

}  // namespace starbore::sim
