/*
 * Plays the runs in order on one simulator, writing each result before the next run starts and
 * adding it to the summary.
 */
#include "app/sim/simulation.h"

#include "app/sim/run_simulator.h"
#include "app/sim/sim_summary.h"

namespace starbore::sim {

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& errors) {
  RunSimulator simulator(options);
  SimSummary summary;
  for (int run = 0; run < options.runs; ++run) {
    platform::headless::Result<RunResult> result = simulator.PlayRun(run);
    if (!result) {
      errors << "starbore-sim: " << result.error() << "\n";
      // Lines of earlier runs are already written; the summary is skipped.
      return 1;
    }
    summary.Add(*result);
    out << RunLine(*result) << "\n";
  }
  out << summary.Line(options) << "\n";
  out.flush();
  return 0;
}

}  // namespace starbore::sim
