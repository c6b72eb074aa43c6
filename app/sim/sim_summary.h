// The figures over every run of an invocation, and their closing line of output.
#pragma once

#include <string>

#include "app/sim/run_result.h"
#include "app/sim/sim_options.h"

namespace starbore::sim {

class SimSummary {
 public:
  void Add(const RunResult& result);
  // {"summary": true, ...}: means and extremes, fixed precision.
  std::string Line(const SimOptions& options) const;
  int runs() const { return runs_; }
  double mean_seconds() const { return runs_ ? seconds_ / runs_ : 0; }

 private:
  int runs_ = 0;
  double seconds_ = 0, min_seconds_ = 0, max_seconds_ = 0;
  long checkpoints_ = 0, diamonds_ = 0, capsules_ = 0, hits_ = 0, walls_ = 0;
  int max_checkpoints_ = 0;
  int continues_offered_ = 0, ended_ = 0;
  double top_speed_ = 0, seconds_to_top_speed_ = 0;
  int at_top_speed_ = 0;  // runs that reached the speed limit
};

}  // namespace starbore::sim
