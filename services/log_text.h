// Outside text in the game's log: a message from a service client is written on the line it
// belongs to, its line breaks and other control characters escaped ("\n", "\x1b"), so it can
// never start a forged line of its own.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace starbore {

inline std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      line += escaped;
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace starbore
