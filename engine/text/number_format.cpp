#include "engine/text/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

std::to_chars_result CopyText(std::string_view text, char* first, char* last) {
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result FormatHashHash(double value, char* first, char* last) {
  if (std::isnan(value))
    return CopyText("NaN", first, last);
  if (std::isinf(value))
    return CopyText(value > 0.0 ? "Infinity" : "-Infinity", first, last);
  // std::round rounds halves away from zero and is exact for every double.
  const double rounded = std::round(value);
  if (rounded == 0.0)
    return {first, std::errc()};
  // Integer conversion is the common, fast path; beyond int64 print the double's exact digits.
  if (std::fabs(rounded) < 0x1p63) {
    return std::to_chars(first, last, static_cast<std::int64_t>(rounded));
  }
  return std::to_chars(first, last, rounded, std::chars_format::fixed, 0);
}

void FormatHashHash(double value, std::string& out) {
  std::array<char, kHashHashMaxChars> buffer;
  const std::to_chars_result result =
      FormatHashHash(value, buffer.data(), buffer.data() + buffer.size());
  out.assign(buffer.data(), result.ptr);
}

std::string FormatHashHash(double value) {
  std::string text;
  FormatHashHash(value, text);
  return text;
}

double RoundHalfToEven(double value) {
  const double magnitude = std::fabs(value);
  // From 2^52 up every double is whole; NaN fails the comparison and comes back as it is.
  if (!(magnitude < 0x1p52))
    return value;
  const double whole = std::floor(magnitude);
  // Exact: either whole is 0, or magnitude lies within [whole, 2 * whole).
  const double fraction = magnitude - whole;
  const bool odd = (static_cast<std::int64_t>(whole) & 1) != 0;  // whole < 2^52 fits
  const bool up = fraction > 0.5 || (fraction == 0.5 && odd);
  return std::copysign(up ? whole + 1.0 : whole, value);
}

int RoundToEvenInt(double value) {
  if (std::isnan(value))
    return 0;
  const double rounded = RoundHalfToEven(value);
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  if (rounded <= kMin)
    return kMin;
  if (rounded >= kMax)
    return kMax;
  return static_cast<int>(rounded);
}

}  // namespace engine
