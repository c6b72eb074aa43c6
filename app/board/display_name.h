// The names players show on the shared board: 1 to 24 characters of letters (Latin and
// Cyrillic), digits, spaces, '_', '-' and '.', with no space at either end. Anything else, tags,
// quotes, control characters and malformed UTF-8 included, is refused, so a name is always safe
// to show as text.
#pragma once

#include <string>
#include <string_view>

namespace starbore::board {

inline constexpr std::size_t kMaxNameCharacters = 24;

// True for a name the board takes; otherwise false with the reason in `error`.
bool CheckDisplayName(std::string_view name, std::string& error);

}  // namespace starbore::board
