// Standard base64 (RFC 4648, with padding), as JSON carries a run's record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string EncodeBase64(std::string_view bytes);
// Nothing for text that is not canonical padded base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace engine
