// Per-frame text work: formatting counters and parsing label markup.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/number_format.h"
#include "engine/text/rich_text.h"

namespace engine {
namespace {

// The string lives outside the loop so that its storage can be reused, while the changing value
// gives each pass a new number to format.
void BM_FormatHashHashReusedString(benchmark::State& state) {
  std::string text;
  double value = 12345.5;
  for (auto _ : state) {
    FormatHashHash(value, text);
    benchmark::DoNotOptimize(text.data());
    value += 1.0;
  }
}
BENCHMARK(BM_FormatHashHashReusedString);

// Formats a very large value into a stack buffer, with no string involved.
void BM_FormatHashHashHuge(benchmark::State& state) {
  char buffer[kHashHashMaxChars];
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatHashHash(1e300, buffer, buffer + sizeof buffer));
  }
}
BENCHMARK(BM_FormatHashHashHuge);

// Adding 1.0 to 0.5 keeps the input on a tie (0.5, 1.5, 2.5), where rounding half to even gives 0,
// 2, 2.
void BM_RoundHalfToEven(benchmark::State& state) {
  double value = 0.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RoundHalfToEven(value));
    value += 1.0;
  }
}
BENCHMARK(BM_RoundHalfToEven);

// The label mixes multi-byte text, nested tags, and both a hex and a named colour.
void BM_ParseRichText(benchmark::State& state) {
  const std::string label =
      "Счёт: <size=40><color=#FFD700>12 345</color></size> <color=grey>(рекорд 99 999)</color>";
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseRichText(label, 32.0f, Color{}));
  }
}
BENCHMARK(BM_ParseRichText);

}  // namespace
}  // namespace engine
