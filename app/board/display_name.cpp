/*
 * Walks a name once, decoding one code point at a time and testing it against fixed ranges, and
 * stops at the first fault with its reason in `error`. The decoder moves the position only when it
 * succeeds, so a negative result must end the walk. Emptiness and spaces at the ends are judged
 * after the loop.
 */
#include "app/board/display_name.h"

#include <cstdint>

namespace starbore::board {
namespace {

// The next code point of `text` from `at`, or -1 for a malformed, overlong or surrogate sequence.
long NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // The first byte is read unchecked, so `at` must be inside `text`; the caller's loop condition
  // sees to that.
  const std::uint8_t lead = byte(at);
  int length = 0;
  long cp = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  if (at + length > text.size())
    return -1;
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return -1;
    // Six bits come from each following byte: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416.
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by sequence length: C0 A0 decodes to 0x20, below the 0x80 a two-byte form must reach,
  // so a space has no second spelling.
  static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return -1;
  at += length;
  return cp;
}

bool Allowed(long cp) {
  if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'))
    return true;
  if (cp == ' ' || cp == '_' || cp == '-' || cp == '.')
    return true;
  // Latin letters with accents (not the multiplication and division signs), and Cyrillic.
  if (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7)
    return true;
  return cp >= 0x400 && cp <= 0x4FF;
}

}  // namespace

bool CheckDisplayName(std::string_view name, std::string& error) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < name.size();) {
    const long cp = NextCodePoint(name, at);
    if (cp < 0) {
      error = "the name is not valid UTF-8";
      return false;
    }
    if (!Allowed(cp)) {
      error = "the name may hold only letters, digits, spaces, '_', '-' and '.'";
      return false;
    }
    // Counts code points, not bytes: 24 two-byte Cyrillic letters pass at 48 bytes.
    if (++characters > kMaxNameCharacters) {
      error = "the name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
      return false;
    }
  }
  if (characters == 0) {
    error = "the name is empty";
    return false;
  }
  if (name.front() == ' ' || name.back() == ' ') {
    error = "the name starts or ends with a space";
    return false;
  }
  return true;
}

}  // namespace starbore::board
