// starbore-sim: plays whole runs headless with a bot and prints one JSON line a run and a summary
// (see docs/simulator.md). Engine log lines are dropped: stdout carries the results only.
#include <iostream>
#include <string>
#include <vector>

#include "app/sim/simulation.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::headless::Result<starbore::sim::SimOptions> options =
      starbore::sim::ParseSimOptions(args);
  if (!options) {
    std::cerr << "starbore-sim: " << options.error() << "\n" << starbore::sim::kSimUsage << "\n";
    return 2;
  }
  return starbore::sim::RunSimulation(*options, std::cout, std::cerr);
}
