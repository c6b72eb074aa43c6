#include "engine/core/log.h"

#include <string>

namespace engine {
namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Outside text (a provider's message, a link) may hold line breaks; written as they are, they
// would forge a second line in every listener's record.
std::string Escaped(std::string_view line) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(line.size() + 8);
  for (char c : line) {
    if (!IsControl(c)) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace

void Log::Write(std::string_view line) const {
  for (char c : line) {
    if (IsControl(c)) {
      const std::string escaped = Escaped(line);
      for (const Listener& listener : listeners_)
        listener(escaped);
      return;
    }
  }
  for (const Listener& listener : listeners_)
    listener(line);
}

}  // namespace engine
