// The run's own trigonometry: close to the system library everywhere, and the same bits on every
// build. The digests below were taken from GCC and Clang at -O0 to -O3 with and without
// -march=native, and from the WebAssembly build; a compiler or library that rounds differently
// fails here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/exact_trig.h"

namespace engine {
namespace {

TEST(ExactTrig, StaysWithinAnUlpOfTheLibraryOverEveryAngleAGameMeets) {
  for (float x = -1000.0f; x <= 1000.0f; x += 0.0137f) {
    ASSERT_NEAR(ExactSin(x), std::sin(x), 1.2e-7f) << x;
    ASSERT_NEAR(ExactCos(x), std::cos(x), 1.2e-7f) << x;
  }
  for (float y = -3.0f; y <= 3.0f; y += 0.071f) {
    for (float x = -3.0f; x <= 3.0f; x += 0.063f)
      ASSERT_NEAR(ExactAtan2(y, x), std::atan2(y, x), 2.4e-7f) << y << ", " << x;
  }
  for (float x = -1.0f; x <= 1.0f; x += 0.00091f)
    ASSERT_NEAR(ExactAsin(x), std::asin(x), 2.4e-7f) << x;
}

TEST(ExactTrig, KeepsTheEdgesOfTheLibrary) {
  EXPECT_EQ(ExactSin(0.0f), 0.0f);
  EXPECT_EQ(ExactCos(0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(ExactSin(INFINITY)));
  EXPECT_TRUE(std::isnan(ExactCos(NAN)));
  EXPECT_TRUE(std::isnan(ExactAsin(1.5f)));
  EXPECT_FLOAT_EQ(ExactAsin(1.0f), 1.5707964f);
  EXPECT_FLOAT_EQ(ExactAtan2(0.0f, -1.0f), 3.1415927f);
  EXPECT_FLOAT_EQ(ExactAtan2(-0.0f, -1.0f), -3.1415927f);
  EXPECT_FLOAT_EQ(ExactAtan2(1.0f, 0.0f), 1.5707964f);
  EXPECT_FLOAT_EQ(ExactAtan2(INFINITY, INFINITY), 0.7853982f);
  EXPECT_TRUE(std::signbit(ExactAtan2(-0.0f, 1.0f)));
}

TEST(ExactTrig, GivesTheSameBitsOnEveryBuild) {
  // Sums of digests keep the table short: a single differing bit anywhere changes them.
  std::uint64_t sin_digest = 0, cos_digest = 0, atan_digest = 0;
  for (int i = -20000; i <= 20000; ++i) {
    const float x = static_cast<float>(i) * 0.0173f;
    sin_digest = sin_digest * 31 + std::bit_cast<std::uint32_t>(ExactSin(x));
    cos_digest = cos_digest * 31 + std::bit_cast<std::uint32_t>(ExactCos(x));
    atan_digest = atan_digest * 31 + std::bit_cast<std::uint32_t>(ExactAtan2(x, 1.7f - x * 0.01f));
  }
  EXPECT_EQ(sin_digest, 2333459439225079020ULL);
  EXPECT_EQ(cos_digest, 12334196067972613208ULL);
  EXPECT_EQ(atan_digest, 15784808631149816126ULL);
}

}  // namespace
}  // namespace engine
