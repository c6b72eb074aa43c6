// The interface text resource: any text loads into three tables of one length, one entry a line,
// and every name found there reads back the texts of the first line that carries it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "language_sound/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using starbore::Localization;
  static const engine::Log log;  // lines about malformed entries go nowhere
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Localization::Parse(text, log);
  const std::size_t lines = Localization::LocalizationText.size();
  if (lines == 0 || Localization::Name.size() != lines || Localization::RUS.size() != lines ||
      Localization::ENG.size() != lines)
    __builtin_trap();
  for (std::size_t i = 0; i < lines && i < 64; ++i) {
    const std::string& name = Localization::Name[i];
    if (name.empty())
      continue;
    std::size_t first = 0;
    while (Localization::Name[first] != name)
      ++first;
    if (Localization::DataAcquisition(name, "RUS") != Localization::RUS[first] ||
        Localization::DataAcquisition(name, "ENG") != Localization::ENG[first])
      __builtin_trap();
  }
  return 0;
}
