// A stored preference value, and the key-to-value table that the preference store keeps and its
// text format writes and reads back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<std::int32_t, float, std::string>;

// Ordered so the file lists keys alphabetically; std::less<> lets lookups take a string_view
// without building a std::string.
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

}  // namespace engine
