// What a player sees of the track around the ball: the laid pieces under the controller's
// "Parts", each as its place around the tube (degrees of roll, the convention of the ball
// carrier: roll 0 is the bottom of the tube, -y), how far ahead of the ball it is and how fast it
// turns. Read afresh every few frames; the buffers keep their capacity, so a read allocates
// nothing once the track has been seen at its busiest.
#pragma once

#include <span>
#include <vector>

namespace starbore {
class Controller;
}

namespace starbore::sim {

// Something that costs 2 s when the ball touches it.
struct Hazard {
  enum class Kind {
    kObstacle,  // blocks `half_width` either side of `roll`
    kBar,       // a bar through the axis: blocks `half_width` either side of `roll` and roll + 180
    kWall,      // blocks everything but `half_width` either side of `roll`, its open door
  };
  Kind kind = Kind::kObstacle;
  float ahead = 0;       // units along the tube from the ball's centre to the piece's centre
  float roll = 0;        // degrees, [0, 360)
  float roll_rate = 0;   // degrees per second
  float half_width = 0;  // degrees
  // Units along the tube either side of the piece's centre within which the ball touches it.
  float reach_ahead = 0;
};

struct Pickup {
  enum class Kind { kDiamond, kCapsule };
  Kind kind = Kind::kDiamond;
  float ahead = 0;
  float roll = 0;        // degrees, [0, 360)
  float half_width = 0;  // degrees either side of `roll` within which the ball takes it
};

class TrackView {
 public:
  TrackView();

  // Pieces from just behind the ball to `range` units ahead; armed hazards and untaken pickups
  // only. Walls are listed by position whatever their state, for counting those passed.
  void Read(const Controller& controller, float range);

  std::span<const Hazard> hazards() const { return hazards_; }
  std::span<const Pickup> pickups() const { return pickups_; }
  // The z of every barrier wall still laid, in no particular order.
  std::span<const float> walls() const { return walls_; }
  float ball_z() const { return ball_z_; }
  // The carrier's roll, degrees in [0, 360).
  float ball_roll() const { return ball_roll_; }

 private:
  std::vector<Hazard> hazards_;
  std::vector<Pickup> pickups_;
  std::vector<float> walls_;
  float ball_z_ = 0;
  float ball_roll_ = 0;
};

// The roll, degrees in [0, 360), at which a point or direction lies around the tube's axis.
float RollOf(float x, float y);
// An angle difference brought into [-180, 180) degrees.
float WrapDegrees(float degrees);

}  // namespace starbore::sim
