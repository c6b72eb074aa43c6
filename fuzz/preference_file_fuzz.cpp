// The preference file's reader: any bytes are either a sound text or damage with a reason, and a
// sound text writes back out as one that reads the same.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/preference_format.h"

namespace {

bool SameEntries(const engine::PreferenceMap& a, const engine::PreferenceMap& b) {
  if (a.size() != b.size())
    return false;
  for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
    if (left->first != right->first || left->second.index() != right->second.index())
      return false;
    // Floats by their bits: NaN reads back as the same NaN.
    if (const float* real = std::get_if<float>(&left->second)) {
      if (std::bit_cast<std::uint32_t>(*real) !=
          std::bit_cast<std::uint32_t>(std::get<float>(right->second)))
        return false;
    } else if (left->second != right->second) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::ParsedPreferences parsed = engine::ParsePreferences(text);
  if (!parsed.error.empty()) {
    if (!parsed.entries.empty())
      __builtin_trap();  // damage yields nothing
    return 0;
  }
  if (parsed.entries.size() > engine::kMaxPreferenceEntries)
    __builtin_trap();
  std::string written;
  engine::SerialisePreferences(parsed.entries, written);
  const engine::ParsedPreferences again = engine::ParsePreferences(written);
  if (!again.error.empty() || !SameEntries(again.entries, parsed.entries))
    __builtin_trap();
  return 0;
}
