// A simulated player: each frame it looks at the run and decides where it holds the pointer, as
// an offset from the screen centre. The simulator turns the offset into pointer presses and
// moves; a bot never touches the game itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/sim/sim_options.h"
#include "app/sim/track_view.h"

namespace starbore::sim {

struct BotInput {
  const TrackView& view;  // the track as last read
  bool view_fresh;        // the view was read this frame
  float ball_roll;        // the carrier's roll now, degrees in [0, 360)
  float steering;         // the controller's steering value, -1 to 1
  // Per second, how fast the steering value grows toward the pointer's; it drops toward a
  // smaller pointer deflection of the same side at once.
  float steering_rate;
  float speed;       // forward speed now, units per second
  float base_speed;  // the speed the ball regains soon after a hit
  // Degrees the ball rolls around the tube per unit it travels, at full steering.
  float roll_per_unit;
  bool bouncing;        // knocked back by a hit: the roll runs against the steering
  float frame_seconds;  // game time of one frame
};

class Bot {
 public:
  virtual ~Bot() = default;
  // The pointer's offset from the screen centre for this frame, as a fraction of full deflection
  // (350 px of a 1920-high screen; positive is right of centre, which raises the roll), or
  // nothing to keep off the screen.
  virtual std::optional<float> Steer(const BotInput& input) = 0;
};

// `seed` feeds the bots that draw at random.
std::unique_ptr<Bot> MakeBot(BotKind kind, std::uint64_t seed);

}  // namespace starbore::sim
