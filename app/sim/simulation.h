// One invocation of the simulator: every run in turn, a line for each as it ends, then the
// summary line.
#pragma once

#include <ostream>

#include "app/sim/sim_options.h"

namespace starbore::sim {

// Returns the process exit status: 0, or 1 when a run could not be played (the reason goes to
// `errors`).
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace starbore::sim
