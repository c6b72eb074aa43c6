/*
 * Compares Crc32 with well-known CRC-32 results, including zero for empty input.
 */
#include "engine/prefs/crc32.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Crc32, MatchesTheStandardCheckValues) {
  EXPECT_EQ(Crc32(""), 0x00000000u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

}  // namespace
}  // namespace engine
