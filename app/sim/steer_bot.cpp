#include "app/sim/steer_bot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace starbore::sim {
namespace {

// Candidate turns, degrees: one every kStepDegrees all the way round.
constexpr int kStepDegrees = 10;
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

// Weight of something met `t` seconds from now: the nearer, the surer and the more pressing.
float Urgency(float t) {
  return 1.0f / (0.3f + t);
}

// WrapDegrees for angles within a few turns, without a division.
float Wrap(float degrees) {
  while (degrees >= 180.0f)
    degrees -= 360.0f;
  while (degrees < -180.0f)
    degrees += 360.0f;
  return degrees;
}

// One moment a plan is tested at: where the piece will be then, how far the ball can have turned
// each way by then, and what it costs to be near the piece or away from it.
struct Check {
  float piece_roll;  // the piece's roll at that moment, relative to the ball's roll now
  float reach[2];    // degrees the ball can have turned by then: down, up
  float near;        // degrees from `piece_roll` that count as at the piece
  bool want_near;    // a wall's open door and pickups: the ball should be at it, not away
  bool two_ends;     // a bar: the roll opposite `piece_roll` is at the piece too
  float weight;      // the cost of failing (negative for a pickup: the reward for taking it)
  int piece;         // a hazard costs once, however many of its moments fail; -1 for pickups
};

constexpr std::size_t kMaxChecks = 96;

}  // namespace

float PlanTargetRoll(const BotInput& input, const TrackView& view, const PlanLimits& limits,
                     float previous_target) {
  const float kHorizonSeconds = limits.horizon_seconds;
  const float kMargin = limits.margin_degrees;
  // After a hit the ball soon regains most of its speed: time ahead is reckoned at that, and a
  // ball still knocked back first rolls back and returns.
  const float speed = std::max({input.speed, 0.7f * input.base_speed, 0.5f});
  const float delay = input.bouncing ? input.speed * 0.5f : 0.0f;
  const float full_roll_rate = input.roll_per_unit * speed;
  // While knocked back the steering turns the ball the other way; plan as if from rest.
  const float steering = input.bouncing ? 0.0f : input.steering;
  const float ball = input.ball_roll;

  // Every moment worth testing, relative to the ball's roll now, so that a plan's test is a
  // subtraction and a comparison.
  std::array<Check, kMaxChecks> checks;
  std::size_t count = 0;
  int piece = 0;
  for (const Hazard& seen : view.hazards()) {
    // A view seen a while ago: the pieces are nearer by the way the ball came since, and a
    // turning one has turned on.
    Hazard hazard = seen;
    hazard.ahead -= limits.travelled_since_view;
    hazard.roll += hazard.roll_rate * limits.view_age_seconds;
    // The ball is in reach of a piece while within `reach_ahead` of its centre along the tube:
    // from `first` to `last` seconds from now.
    const float first = delay + std::max(hazard.ahead - hazard.reach_ahead, 0.0f) / speed;
    const float last = delay + (hazard.ahead + hazard.reach_ahead) / speed;
    if (last < 0 || first > kHorizonSeconds)
      continue;
    const float t = std::max(hazard.ahead, 0.0f) / speed + delay;
    // A turning piece moves through the moments of contact: it is tested more often.
    const int moments = hazard.roll_rate != 0 ? 5 : 3;
    for (int m = 0; m < moments; ++m) {
      if (count == checks.size())
        break;
      const float when = first + (last - first) * static_cast<float>(m) / (moments - 1);
      Check& c = checks[count++];
      c.piece_roll = Wrap(hazard.roll + hazard.roll_rate * when - ball);
      c.reach[0] = Reach(when, -steering, input.steering_rate, full_roll_rate);
      c.reach[1] = Reach(when, steering, input.steering_rate, full_roll_rate);
      c.want_near = hazard.kind == Hazard::Kind::kWall;
      c.two_ends = hazard.kind == Hazard::Kind::kBar;
      c.near = c.want_near ? hazard.half_width - kMargin : hazard.half_width + kMargin;
      c.weight = kHitCost * Urgency(t);
      c.piece = piece;
    }
    ++piece;
  }
  for (const Pickup& pickup : view.pickups()) {
    const float t = delay + std::max(pickup.ahead - limits.travelled_since_view, 0.0f) / speed;
    if (t > kHorizonSeconds || count == checks.size())
      continue;
    Check& c = checks[count++];
    c.piece_roll = Wrap(pickup.roll - ball);
    c.reach[0] = Reach(t, -steering, input.steering_rate, full_roll_rate);
    c.reach[1] = Reach(t, steering, input.steering_rate, full_roll_rate);
    c.want_near = true;
    c.two_ends = false;
    c.near = pickup.half_width - kMargin;
    const float value = pickup.kind == Pickup::Kind::kCapsule ? kCapsuleValue : kDiamondValue;
    c.weight = -0.25f * value * Urgency(t);
    c.piece = -1;
  }

  const float previous = Wrap(previous_target - ball);
  float best_cost = 0;
  int best_turn = 0;
  for (int turn = -180; turn < 180; turn += kStepDegrees) {
    const int up = turn < 0 ? 0 : 1;
    const float side = up ? 1.0f : -1.0f;
    const float distance = std::fabs(static_cast<float>(turn));
    float cost = 0.002f * distance + 0.003f * std::fabs(Wrap(static_cast<float>(turn) - previous));
    int failed_piece = -1;
    for (std::size_t i = 0; i < count; ++i) {
      const Check& c = checks[i];
      if (c.piece >= 0 && c.piece == failed_piece)
        continue;
      const float roll = side * std::min(distance, c.reach[up]);
      const float off = std::fabs(Wrap(roll - c.piece_roll));
      const bool near = off < c.near || (c.two_ends && 180.0f - off < c.near);
      if (c.piece < 0) {
        cost += near ? c.weight : 0.0f;
      } else if (near != c.want_near) {
        cost += c.weight;
        failed_piece = c.piece;
      }
    }
    if (turn == -180 || cost < best_cost) {
      best_cost = cost;
      best_turn = turn;
    }
  }
  return std::fmod(ball + static_cast<float>(best_turn) + 360.0f, 360.0f);
}

float SteerToward(const BotInput& input, float target_roll) {
  const float error = WrapDegrees(target_roll - input.ball_roll);
  const float rate = std::max(input.roll_per_unit * input.speed, 1.0f);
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

std::optional<float> SteerBot::Steer(const BotInput& input) {
  if (input.view_fresh || !planned_) {
    target_roll_ = PlanTargetRoll(input, input.view, PlanLimits{}, target_roll_);
    planned_ = true;
  }
  return SteerToward(input, target_roll_);
}

}  // namespace starbore::sim
