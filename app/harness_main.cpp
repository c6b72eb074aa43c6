// starbore-harness: the scripted test driver. JSON commands on stdin, one JSON reply a line on
// stdout, engine log lines on stderr (see docs/headless.md).
#include <iostream>

#include "app/starbore_game.h"
#include "platform/headless/json_driver.h"

int main() {
  std::ios::sync_with_stdio(false);
  return headless::RunJsonDriver(StarboreGame(), std::cin, std::cout, std::cerr);
}
