/*
 * Checks that two listeners on one Log both receive its lines in writing order. They copy each
 * string_view into a string, so the record doesn't depend on the view's lifetime.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Log, EveryListenerSeesEveryLineInOrder) {
  Log log;
  std::vector<std::string> first, second;
  log.AddListener([&](std::string_view line) { first.emplace_back(line); });
  log.AddListener([&](std::string_view line) { second.emplace_back(line); });
  log.Write("one");
  log.Write("two");
  EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace engine
