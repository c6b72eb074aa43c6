/*
 * Folds each run into totals and extremes as it is added, without keeping the run, and works out
 * the means when the line is printed.
 */
#include "app/sim/sim_summary.h"

#include <algorithm>
#include <cstdio>

namespace starbore::sim {

void SimSummary::Add(const RunResult& r) {
  // The first run sets the extremes outright, or the initial 0 would stay the minimum; so `runs_`
  // may go up only after these three.
  min_seconds_ = runs_ == 0 ? r.seconds : std::min(min_seconds_, r.seconds);
  max_seconds_ = runs_ == 0 ? r.seconds : std::max(max_seconds_, r.seconds);
  max_checkpoints_ = runs_ == 0 ? r.checkpoints : std::max(max_checkpoints_, r.checkpoints);
  ++runs_;
  seconds_ += r.seconds;
  checkpoints_ += r.checkpoints;
  diamonds_ += r.diamonds;
  capsules_ += r.capsules;
  hits_ += r.hits;
  walls_ += r.walls_passed;
  top_speed_ += r.top_speed;
  // A negative time marks a run that never reached the limit, so this mean has its own count:
  // times of 40, -1 and 60 give 50 over 2 runs.
  if (r.seconds_to_top_speed >= 0) {
    ++at_top_speed_;
    seconds_to_top_speed_ += r.seconds_to_top_speed;
  }
  continues_offered_ += r.continue_offered ? 1 : 0;
  ended_ += r.ended ? 1 : 0;
}

std::string SimSummary::Line(const SimOptions& options) const {
  // Without runs the divisor is 1, so the means print as 0 rather than nan. As a double it keeps
  // fractions: 7 hits in 2 runs give 3.50.
  const double n = runs_ > 0 ? runs_ : 1;
  char line[800];
  std::snprintf(line, sizeof line,
                "{\"summary\": true, \"bot\": \"%s\", \"seed\": %llu, \"runs\": %d, "
                "\"mean_seconds\": %.2f, \"min_seconds\": %.2f, \"max_seconds\": %.2f, "
                "\"mean_checkpoints\": %.2f, \"max_checkpoints\": %d, \"mean_diamonds\": %.2f, "
                "\"mean_capsules\": %.2f, \"mean_hits\": %.2f, \"mean_walls_passed\": %.2f, "
                "\"mean_top_speed\": %.2f, \"runs_at_top_speed\": %d, "
                "\"mean_seconds_to_top_speed\": %.2f, \"continues_offered\": %d, \"ended\": %d}",
                BotName(options.bot), static_cast<unsigned long long>(options.seed), runs_,
                seconds_ / n, min_seconds_, max_seconds_, checkpoints_ / n, max_checkpoints_,
                diamonds_ / n, capsules_ / n, hits_ / n, walls_ / n, top_speed_ / n, at_top_speed_,
                at_top_speed_ ? seconds_to_top_speed_ / at_top_speed_ : -1.0, continues_offered_,
                ended_);
  return line;
}

}  // namespace starbore::sim
