// The desktop game: a window when there is a display, else (or with --headless) headless play
// that prints the scene switches and log lines. See app/desktop_options.h for the options.
#include <chrono>
#include <iostream>
#include <string>
#include <string_view>

#include "app/desktop_options.h"
#include "app/headless_play.h"
#ifdef STARBORE_WITH_WINDOW
#include "app/desktop_game.h"
#endif

int main(int argc, char** argv) {
  const double start =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << starbore::kDesktopUsage;
    return 0;
  }
  std::string error;
  const auto options = starbore::ParseDesktopOptions(argc, argv, error);
  if (!options) {
    std::cerr << error << "\n" << starbore::kDesktopUsage;
    return 2;
  }
  if (options->version) {
    std::cout << starbore::kVersion << "\n";
    return 0;
  }
#ifdef STARBORE_WITH_WINDOW
  if (!options->headless) {
    const int result = starbore::RunDesktop(*options, start, std::cout);
    if (result != starbore::kNoWindow)
      return result;
    if (options->unattended())
      return result;
    std::cerr << "Desktop: no window could be opened; playing headless\n";
  }
#else
  (void)start;
#endif
  return starbore::PlayHeadless(*options, std::cout, std::cerr);
}
