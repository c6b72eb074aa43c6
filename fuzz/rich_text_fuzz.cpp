// Label markup: any text splits into maximal, non-empty runs whose texts together are what
// StripTags draws.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/text/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the label's own size, so sizes from tags and from the label meet.
  float base_size = 40;
  if (size > 0) {
    base_size = 1.0f + static_cast<float>(data[0]);
    ++data;
    --size;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::Color base{0.25f, 0.5f, 0.75f, 1};
  const std::vector<engine::TextRun> runs = engine::ParseRichText(text, base_size, base);
  std::string drawn;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const engine::TextRun& run = runs[i];
    if (run.text.empty() || !(run.size > 0))
      __builtin_trap();
    if (i > 0 && runs[i - 1].size == run.size && runs[i - 1].color == run.color)
      __builtin_trap();  // neighbours differ
    drawn += run.text;
  }
  if (drawn != engine::StripTags(text))
    __builtin_trap();
  return 0;
}
