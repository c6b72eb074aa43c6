// The board's checks that need no database: display names and the rate limiter.
#include <gtest/gtest.h>

#include "app/board/display_name.h"
#include "app/board/rate_limiter.h"

namespace starbore::board {
namespace {

TEST(DisplayName, TakesLettersOfTheGamesLanguagesAndRefusesMarkup) {
  for (const char* good : {"Ann", "ball_roller-7", "J. Doe", "Сергей", "Zoë", "x"}) {
    std::string error;
    EXPECT_TRUE(CheckDisplayName(good, error)) << good << ": " << error;
  }
  // The explicit length keeps all five bytes; built from the bare literal, the string would stop
  // at the NUL and become the acceptable name "ab".
  const std::string with_nul("ab\0cd", 5);
  // The byte strings are an overlong UTF-8 form, an encoded surrogate and a right-to-left
  // override. The last literal is split so that the "e" of "evil" is not read as part of the hex
  // escape. The multiplication sign lies among the accented Latin letters in Unicode but is no
  // letter.
  for (const std::string& bad :
       {std::string(""), std::string(" Ann"), std::string("Ann "), std::string("<b>x</b>"),
        std::string("O'Brien"), std::string("\"quoted\""), std::string("a&b"), with_nul,
        std::string("Robert'); DROP TABLE players;--"), std::string("tab\there"),
        std::string("\xC0\xAF"), std::string("\xED\xA0\x80"),
        std::string("\xE2\x80\xAE"
                    "evil"),
        std::string(25, 'a'), std::string("a×b")}) {
    std::string error;
    EXPECT_FALSE(CheckDisplayName(bad, error)) << bad;
    EXPECT_NE(error, "");
  }
  std::string error;
  EXPECT_TRUE(CheckDisplayName(std::string(24, 'a'), error));
  // Twenty-four Cyrillic letters are 48 bytes and still a good name.
  std::string cyrillic;
  for (int i = 0; i < 24; ++i)
    cyrillic += "Ж";
  EXPECT_TRUE(CheckDisplayName(cyrillic, error)) << error;
}

TEST(RateLimiter, LetsABurstThroughThenRefillsAtItsRate) {
  // Two tokens a second, three at most. After the burst, 400 ms brings back 0.8 of a token, too
  // little for a request; 600 ms brings 1.2, enough for one. Two hours later the bucket has filled
  // to three, not thousands.
  RateLimiter limiter(2, 3);
  const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(limiter.Take("a", t0));
  EXPECT_FALSE(limiter.Take("a", t0));
  EXPECT_TRUE(limiter.Take("b", t0)) << "each key has a bucket of its own";
  EXPECT_FALSE(limiter.Take("a", t0 + std::chrono::milliseconds(400)));
  EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::milliseconds(600)));
  EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::hours(2)));
  EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::hours(2)));
  EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::hours(2)));
  EXPECT_FALSE(limiter.Take("a", t0 + std::chrono::hours(2))) << "the bucket holds only a burst";
}

}  // namespace
}  // namespace starbore::board
