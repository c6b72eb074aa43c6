/*
 * Pins down how doubles become whole-number text and whole numbers. FormatHashHash rounds halves
 * away from zero and is checked through its string-returning form, its buffer form and the form
 * that refills a caller's string. RoundHalfToEven and RoundToEvenInt send halves to the even
 * neighbour, and run under each of four floating-point rounding modes because they must not follow
 * the current one. Fixed tables hold the edge cases, and a seeded random test compares
 * RoundHalfToEven with the standard library. The rounding mode is state shared by the tests on a
 * thread, so the fixture that changes it also restores it.
 */
#include "engine/text/number_format.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The exact digits of the largest finite double.
constexpr const char* kMaxDoubleDigits =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863"
    "27668781715404589535143824642343213268894641827684675467035375169860499105765512820762454900"
    "90389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177"
    "180919299881250404026184124858368";

struct FormatCase {
  double value;
  std::string text;
};

// Anything that rounds to zero gives empty text, and the sign goes with it: -0.4 gives "" and not
// "-0", while -0.5 rounds away to "-1". Large values must print every digit exactly, beyond the
// int64 range as well, and with no exponent.
TEST(FormatHashHash, RoundsHalvesAwayFromZeroAndDropsZero) {
  const FormatCase cases[] = {
      {0.0, ""},
      {-0.0, ""},
      {0.4, ""},
      {0.49999999999999994, ""},  // the double just below 0.5; floor(x + 0.5) gets this wrong
      {0.5, "1"},
      {1.5, "2"},
      {2.5, "3"},
      {12.49, "12"},
      {30.0, "30"},
      {99.5, "100"},
      {-0.4, ""},
      {-0.5, "-1"},
      {-1.5, "-2"},
      {-2.5, "-3"},
      {std::numeric_limits<double>::denorm_min(), ""},
      {1e15 + 0.5, "1000000000000001"},
      {4503599627370495.5, "4503599627370496"},        // 2^52 - 0.5
      {4503599627370497.0, "4503599627370497"},        // 2^52 + 1
      {9007199254740992.0, "9007199254740992"},        // 2^53
      {9223372036854774784.0, "9223372036854774784"},  // largest double below 2^63
      {9223372036854775808.0, "9223372036854775808"},  // 2^63, past int64
      {-9223372036854775808.0, "-9223372036854775808"},
      {1e20, "100000000000000000000"},
      {std::numeric_limits<double>::max(), kMaxDoubleDigits},
      {-std::numeric_limits<double>::max(), std::string("-") + kMaxDoubleDigits},
      {kNaN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatHashHash(c.value), c.text) << c.value;
  }
}

// -1234.5 rounds away from zero to -1235, which takes exactly five characters. No terminator is
// counted, so the text must be read up to ptr.
TEST(FormatHashHash, BufferFormReportsTooSmallAndNeverOverruns) {
  char buffer[8];
  const std::to_chars_result fits = FormatHashHash(-1234.5, buffer, buffer + 5);
  EXPECT_EQ(fits.ec, std::errc());
  EXPECT_EQ(std::string(buffer, fits.ptr), "-1235");

  // One character less must fail as std::to_chars does, with ptr set to the end of the range that
  // was given.
  const std::to_chars_result short_by_one = FormatHashHash(-1234.5, buffer, buffer + 4);
  EXPECT_EQ(short_by_one.ec, std::errc::value_too_large);
  EXPECT_EQ(short_by_one.ptr, buffer + 4);

  // The words need room as well: "Infinity" has eight characters, so seven are too few.
  EXPECT_EQ(FormatHashHash(kInf, buffer, buffer + 7).ec, std::errc::value_too_large);

  // 0.3 formats to no characters at all, so even an empty range is enough and this counts as
  // success.
  const std::to_chars_result nothing = FormatHashHash(0.3, buffer, buffer);
  EXPECT_EQ(nothing.ec, std::errc());
  EXPECT_EQ(nothing.ptr, buffer);

  // The longest output is a minus sign and the 309 digits of the largest double, 310 characters.
  // Checking ptr against the very end shows that the constant is exact and not merely large
  // enough.
  char largest[kHashHashMaxChars];
  const std::to_chars_result max =
      FormatHashHash(-std::numeric_limits<double>::max(), largest, largest + sizeof largest);
  EXPECT_EQ(max.ec, std::errc());
  EXPECT_EQ(max.ptr, largest + kHashHashMaxChars);
}

TEST(FormatHashHash, ReusedStringDoesNotAllocate) {
  std::string text;
  // Reserved before the count is taken, so that this allocation is not charged to the loop.
  text.reserve(32);
  const std::size_t before = test_support::AllocationCount();
  for (int frame = 0; frame < 1000; ++frame) {
    // Values run from -50000 to 1183265.5, so the text has at most seven characters and stays
    // within the reserved 32. Odd frames land on exact halves.
    FormatHashHash(frame * 1234.5 - 50000.0, text);
  }
  EXPECT_EQ(test_support::AllocationCount(), before);
  EXPECT_EQ(text, "1183266");  // 1183265.5

  // The counter is live: outgrowing the capacity does allocate.
  FormatHashHash(std::numeric_limits<double>::max(), text);
  EXPECT_GT(test_support::AllocationCount(), before);
}

// The sign of rounded is part of the expectation, so 0.0 and -0.0 are different answers here.
struct RoundCase {
  double value;
  double rounded;
};

// Every case holds in every rounding mode: the helpers must not depend on it.
class RoundHalfToEvenModes : public testing::TestWithParam<int> {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the cases are not run in a mode
  // that could not be set. TearDown still runs, which is why the old mode is saved first.
  void SetUp() override {
    saved_ = std::fegetround();
    ASSERT_EQ(std::fesetround(GetParam()), 0);
  }
  // Without this a directed mode would leak into later tests, such as the one below that asserts
  // FE_TONEAREST.
  void TearDown() override { std::fesetround(saved_); }

 private:
  int saved_ = FE_TONEAREST;
};

TEST_P(RoundHalfToEvenModes, RoundsHalvesToEven) {
  const RoundCase cases[] = {
      {0.0, 0.0},
      {0.5, 0.0},
      {1.5, 2.0},
      {2.5, 2.0},
      {3.5, 4.0},
      {-0.5, -0.0},
      {-1.5, -2.0},
      {-2.5, -2.0},
      {0.49999999999999994, 0.0},
      {0.5000000000000001, 1.0},
      {1.4999999999999998, 1.0},
      {-0.3, -0.0},
      {-2.7, -3.0},
      {4503599627370494.5, 4503599627370494.0},  // 2^52 - 1.5: even below
      {4503599627370495.5, 4503599627370496.0},  // 2^52 - 0.5: even above
      {-4503599627370495.5, -4503599627370496.0},
      {4503599627370497.0, 4503599627370497.0},  // past 2^52 every double is whole
      {9007199254740994.0, 9007199254740994.0},
      {1e300, 1e300},
      {std::numeric_limits<double>::denorm_min(), 0.0},
      {kInf, kInf},
      {-kInf, -kInf},
  };
  for (const RoundCase& c : cases) {
    const double rounded = RoundHalfToEven(c.value);
    EXPECT_EQ(rounded, c.rounded) << c.value;
    // 0.0 == -0.0 holds, so the comparison above cannot see a lost sign; -0.3 must give -0.0.
    EXPECT_EQ(std::signbit(rounded), std::signbit(c.rounded)) << c.value;
  }
  // NaN is not equal to itself, so it cannot be a row in the table.
  EXPECT_TRUE(std::isnan(RoundHalfToEven(kNaN)));

  // The int version follows the same tie rule: 1.5 and 2.5 both give 2.
  EXPECT_EQ(RoundToEvenInt(0.5), 0);
  EXPECT_EQ(RoundToEvenInt(1.5), 2);
  EXPECT_EQ(RoundToEvenInt(2.5), 2);
  EXPECT_EQ(RoundToEvenInt(-0.5), 0);
  EXPECT_EQ(RoundToEvenInt(-1.5), -2);
}

INSTANTIATE_TEST_SUITE_P(AllModes, RoundHalfToEvenModes,
                         testing::Values(FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO));

// std::nearbyint in the default mode is IEEE round-half-to-even: use it as the oracle over
// exact halves and random values of every magnitude.
TEST(RoundHalfToEven, MatchesIeeeNearestEvenEverywhere) {
  // nearbyint follows the current mode, so it is a valid oracle only while that mode is
  // to-nearest.
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  std::mt19937_64 random(42u);
  // Covers magnitudes from tiny fractions to beyond 2^52, where doubles have no fraction left.
  std::uniform_int_distribution<int> exponent(-60, 70);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  // Below 2^52 in magnitude a double can still hold a .5, so the sums formed from this range are
  // exact halves except at the very top value.
  std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t{1} << 52),
                                                    std::int64_t{1} << 52);
  for (int i = 0; i < 100000; ++i) {
    const double scaled = std::ldexp(mantissa(random), exponent(random)) * (i % 2 ? 1.0 : -1.0);
    const double half = static_cast<double>(whole(random)) + 0.5;
    // For a positive half such as 2.5 the two nextafter values are its immediate neighbours, which
    // must go to 2 and 3 although the tie itself goes to 2.
    for (const double value :
         {scaled, half, std::nextafter(half, 0.0), std::nextafter(half, kInf)}) {
      ASSERT_EQ(RoundHalfToEven(value), std::nearbyint(value)) << value;
    }
  }
}

// Converting an out-of-range double to int is undefined in C++, so the result has to be clamped to
// the nearest limit.
TEST(RoundToEvenInt, SaturatesOutsideIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // The two ties approach the same even number from either side: 2147483646.5 goes down and
  // 2147483645.5 goes up.
  EXPECT_EQ(RoundToEvenInt(2147483646.5), 2147483646);
  EXPECT_EQ(RoundToEvenInt(2147483645.5), 2147483646);
  EXPECT_EQ(RoundToEvenInt(2147483647.4), kMax);
  EXPECT_EQ(RoundToEvenInt(2147483647.5), kMax);  // rounds to 2^31, one past the top
  // This tie lies between -2147483648 and -2147483649 and its even neighbour is INT_MIN itself, so
  // it is in range. The next one rounds to -2147483650 and has to be clamped.
  EXPECT_EQ(RoundToEvenInt(-2147483648.5), kMin);
  EXPECT_EQ(RoundToEvenInt(-2147483649.5), kMin);
  EXPECT_EQ(RoundToEvenInt(1e300), kMax);
  EXPECT_EQ(RoundToEvenInt(-1e300), kMin);
  EXPECT_EQ(RoundToEvenInt(kInf), kMax);
  EXPECT_EQ(RoundToEvenInt(-kInf), kMin);
  // NaN is nearer to neither limit; it gives 0.
  EXPECT_EQ(RoundToEvenInt(kNaN), 0);
}

}  // namespace
}  // namespace engine
