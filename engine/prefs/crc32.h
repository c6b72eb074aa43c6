// CRC-32 (the IEEE polynomial used by zlib and PNG), which the preference file's trailer carries so
// that a truncated or damaged file is recognised.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
