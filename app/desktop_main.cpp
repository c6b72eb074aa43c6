// The desktop game. Without a display (or with --headless) it plays on without a window and
// prints the scene switches and log lines.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/headless_play.h"

int main(int argc, char** argv) {
  double seconds = 8;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--headless") {
    } else {
      std::cerr << "usage: starbore [--headless] [--seconds S] [--seed N]\n";
      return 2;
    }
  }
  return starbore::PlayHeadless(seconds, seed, std::cout);
}
