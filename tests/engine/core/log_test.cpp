/*
 * Checks that a log passes its lines to its listeners in the order written, and that each write
 * arrives as a single printable line.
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
  // The view does not own its characters, so the listener keeps a string of its own.
  log.AddListener([&](std::string_view line) { first.emplace_back(line); });
  log.AddListener([&](std::string_view line) { second.emplace_back(line); });
  log.Write("one");
  log.Write("two");
  EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(second, first);
}

TEST(Log, ALineWithBreaksOrControlCharactersStaysOneLine) {
  Log log;
  std::vector<std::string> lines;
  log.AddListener([&](std::string_view line) { lines.emplace_back(line); });
  log.Write("failed: No fill\nHandleAdLoaded event received\r\tend\x1b[2J\x7f");
  // A lone backslash is not doubled, so a logged "\n" may be an escaped break or two characters
  // that were written that way.
  log.Write("plain text \\ stays as it is");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "failed: No fill\\nHandleAdLoaded event received\\r\\tend\\x1b[2J\\x7f",
                       "plain text \\ stays as it is"}));
}

}  // namespace
}  // namespace engine
