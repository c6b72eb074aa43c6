// The JSON driver over the test game, so driver tests can reach fields of every type.
#include <iostream>

#include "platform/headless/json_driver.h"
#include "tests/platform/headless/test_game.h"

int main() {
  return platform::headless::RunJsonDriver(platform::headless::testing::TestGame(), std::cin,
                                           std::cout, std::cerr);
}
