// The "##" number format used by score and counter labels, and round-half-to-even helpers. Both
// are exact for every double and independent of the floating-point rounding mode.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>

namespace engine {

// Enough room for any result: a sign and the 309 digits of the largest double.
inline constexpr std::size_t kHashHashMaxChars = 310;

// A whole number with halves rounded away from zero (2.5 -> "3", -1.5 -> "-2"). A value that
// rounds to zero, negative ones included (-0.4), gives the empty string: "##" has no mandatory
// digit. No grouping separators. NaN gives "NaN", infinities "Infinity" and "-Infinity".
std::string FormatHashHash(double value);

// Per-frame form: overwrites `out`, allocating only when its capacity is too small.
void FormatHashHash(double value, std::string& out);

// Writes into [first, last) without a terminator, like std::to_chars: on success returns the end
// of the text and std::errc(); if it does not fit, returns {last, std::errc::value_too_large}.
// A buffer of kHashHashMaxChars always fits.
std::to_chars_result FormatHashHash(double value, char* first, char* last);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, -1.5 -> -2). The sign of zero is
// kept (-0.5 -> -0.0); NaN and infinities come back unchanged.
double RoundHalfToEven(double value);

// RoundHalfToEven, saturated to the int range; NaN gives 0.
int RoundToEvenInt(double value);

}  // namespace engine
