#include "app/sim/steer_bot.h"

#include <algorithm>
#include <cmath>

namespace starbore::sim {
namespace {

// Candidate turns, degrees: one every kStepDegrees all the way round.
constexpr int kStepDegrees = 10;
// Pieces further ahead than this are left to a later plan, seconds.
constexpr float kHorizonSeconds = 2.5f;
// Degrees kept clear of a piece's edge, for the steering's lag and the float of the plan.
constexpr float kMargin = 4.0f;
// How soon the steering should close the remaining turn, seconds: short enough to arrive
// briskly, long enough not to overshoot between frames.
constexpr float kArrivalSeconds = 0.12f;
// What each thing is worth, in seconds of countdown.
constexpr float kHitCost = 2.0f;
constexpr float kCapsuleValue = 4.0f;
constexpr float kDiamondValue = 0.3f;

// Degrees turned in `t` seconds steering flat out one way, starting from the steering value
// `start` toward that side (a value toward the other side is dropped at once).
float Reach(float t, float start, float rate, float full_roll_rate) {
  const float a0 = std::clamp(start, 0.0f, 1.0f);
  const float ramp = rate > 0 ? (1.0f - a0) / rate : 0.0f;
  if (t <= ramp)
    return full_roll_rate * (a0 * t + 0.5f * rate * t * t);
  return full_roll_rate * (a0 * ramp + 0.5f * rate * ramp * ramp + (t - ramp));
}

bool Blocks(const Hazard& hazard, float roll, float t) {
  const float at = hazard.roll + hazard.roll_rate * t;
  const float off = std::fabs(WrapDegrees(roll - at));
  switch (hazard.kind) {
    case Hazard::Kind::kObstacle:
      return off < hazard.half_width + kMargin;
    case Hazard::Kind::kBar:
      return off < hazard.half_width + kMargin || 180.0f - off < hazard.half_width + kMargin;
    case Hazard::Kind::kWall:
      return off > hazard.half_width - kMargin;
  }
  return false;
}

// Weight of something met `t` seconds from now: the nearer, the surer and the more pressing.
float Urgency(float t) {
  return 1.0f / (0.3f + t);
}

}  // namespace

void SteerBot::Plan(const BotInput& input) {
  const float speed = std::max(input.speed, 0.5f);
  // While knocked back the steering turns the ball the other way; plan as if from rest.
  const float steering = input.bouncing ? 0.0f : input.steering;
  float best_cost = 0;
  float best_roll = input.ball_roll;
  bool first = true;
  for (int turn = -180; turn < 180; turn += kStepDegrees) {
    const float side = turn < 0 ? -1.0f : 1.0f;
    const float distance = std::fabs(static_cast<float>(turn));
    const float target = input.ball_roll + static_cast<float>(turn);
    // Where this plan has the ball `t` seconds from now.
    auto roll_at = [&](float t) {
      const float turned =
          std::min(distance, Reach(t, steering * side, input.steering_rate, input.full_roll_rate));
      return input.ball_roll + side * turned;
    };
    float cost = 0.002f * distance + 0.003f * std::fabs(WrapDegrees(target - target_roll_));
    for (const Hazard& hazard : input.view.hazards()) {
      const float t = std::max(hazard.ahead, 0.0f) / speed;
      if (t > kHorizonSeconds)
        continue;
      // The ball is in reach of a piece from 0.75 units before its centre to 0.75 after.
      const float crossing = 0.75f / speed;
      bool hit = false;
      for (float dt : {-crossing, 0.0f, crossing}) {
        const float when = std::max(t + dt, 0.0f);
        hit = hit || Blocks(hazard, roll_at(when), when);
      }
      if (hit)
        cost += kHitCost * Urgency(t);
    }
    for (const Pickup& pickup : input.view.pickups()) {
      const float t = std::max(pickup.ahead, 0.0f) / speed;
      if (t > kHorizonSeconds)
        continue;
      if (std::fabs(WrapDegrees(roll_at(t) - pickup.roll)) < pickup.half_width - kMargin) {
        const float value = pickup.kind == Pickup::Kind::kCapsule ? kCapsuleValue : kDiamondValue;
        cost -= 0.25f * value * Urgency(t);
      }
    }
    if (first || cost < best_cost) {
      best_cost = cost;
      best_roll = target;
      first = false;
    }
  }
  target_roll_ = std::fmod(best_roll + 360.0f, 360.0f);
  planned_ = true;
}

std::optional<float> SteerBot::Steer(const BotInput& input) {
  if (input.view_fresh || !planned_)
    Plan(input);
  const float error = WrapDegrees(target_roll_ - input.ball_roll);
  const float rate = std::max(input.full_roll_rate, 1.0f);
  float wanted = std::clamp(error / (rate * kArrivalSeconds), -1.0f, 1.0f);
  if (input.bouncing)
    wanted = -wanted;
  const float now = input.steering;
  // The steering value drops toward a smaller deflection on its own side at once, but crosses
  // the centre only at its slow rate: to turn back, first cut it to almost nothing.
  constexpr float kTiny = 0.001f;
  if (now * wanted < 0 && std::fabs(now) > 2 * kTiny)
    return std::copysign(kTiny, now);
  if (std::fabs(wanted) < kTiny)
    return now == 0 ? 0.0f : std::copysign(kTiny, now);
  return wanted;
}

}  // namespace starbore::sim
