// Bounds on a JSON text checked before it is turned into values: nesting deeper than any command
// needs would overflow the stack in the recursive steps that follow (conversion, copies), and an
// object with a great many members costs the order-keeping parse quadratic time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  int max_depth = 256;                  // arrays and objects inside one another
  std::size_t max_members = 1024;       // members of any one object
  std::size_t max_all_members = 65536;  // members of all objects together
  bool comments = false;                // the text may hold // and /* */ comments
};

// Empty when `text` stays within `limits` (or is not JSON at all: the parse says so); otherwise
// what it exceeds, for an error reply or a log line. One pass, stopping at the first excess.
std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits = {});

}  // namespace engine
