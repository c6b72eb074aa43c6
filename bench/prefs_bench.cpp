// What the preference store costs the game thread: a frame that changes settings (the sets plus
// EndFrame, which turns the whole profile into text and hands it to the writer thread), a frame
// that changes nothing, and a lookup. The store saves to a real file in a temp folder, so the
// writer's disk work runs alongside as it would in the game.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/atomic_text_file.h"
#include "engine/prefs/preference_store.h"

namespace engine {
namespace {

// About the size of the game's whole profile: 14 ints, 14 floats and 12 strings.
constexpr int kIntKeys = 14;
constexpr int kFloatKeys = 14;
constexpr int kStringKeys = 12;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "starbore-prefs-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "starbore-prefs-bench";
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path File() const { return path_ / "preferences.txt"; }

 private:
  std::filesystem::path path_;
};

struct Profile {
  std::vector<std::string> int_keys, float_keys, string_keys, string_values;

  Profile() {
    for (int i = 0; i < kIntKeys; ++i)
      int_keys.push_back("stats.best_score_level_" + std::to_string(i));
    for (int i = 0; i < kFloatKeys; ++i)
      float_keys.push_back("settings.volume_channel_" + std::to_string(i));
    for (int i = 0; i < kStringKeys; ++i) {
      string_keys.push_back("profile.text_" + std::to_string(i));
      string_values.push_back("Player name or language code " + std::to_string(i));
    }
  }

  void WriteAll(PreferenceStore& store, int frame) const {
    for (const std::string& key : int_keys)
      store.SetInt(key, frame);
    for (const std::string& key : float_keys)
      store.SetFloat(key, static_cast<float>(frame) * 0.25f);
    for (std::size_t i = 0; i < string_keys.size(); ++i)
      store.SetString(string_keys[i], string_values[i]);
  }
};

void BM_FrameChangingWholeProfile(benchmark::State& state) {
  BenchFolder folder;
  const Profile profile;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder.File()), nullptr);
  int frame = 0;
  for (auto _ : state) {
    profile.WriteAll(store, ++frame);
    store.EndFrame();
  }
  store.Flush();
  state.counters["keys"] = kIntKeys + kFloatKeys + kStringKeys;
}
BENCHMARK(BM_FrameChangingWholeProfile);

void BM_FrameChangingOneSetting(benchmark::State& state) {
  BenchFolder folder;
  const Profile profile;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder.File()), nullptr);
  profile.WriteAll(store, 1);
  store.Flush();
  int frame = 0;
  for (auto _ : state) {
    store.SetFloat(profile.float_keys[0], static_cast<float>(++frame & 1));
    store.EndFrame();
  }
  store.Flush();
}
BENCHMARK(BM_FrameChangingOneSetting);

void BM_FrameWithoutChanges(benchmark::State& state) {
  BenchFolder folder;
  const Profile profile;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder.File()), nullptr);
  profile.WriteAll(store, 1);
  store.Flush();
  for (auto _ : state)
    store.EndFrame();
}
BENCHMARK(BM_FrameWithoutChanges);

void BM_GetFloat(benchmark::State& state) {
  BenchFolder folder;
  const Profile profile;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder.File()), nullptr);
  profile.WriteAll(store, 1);
  store.Flush();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetFloat(profile.float_keys[next]));
    next = next + 1 == profile.float_keys.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_GetFloat);

void BM_FlushWholeProfile(benchmark::State& state) {
  BenchFolder folder;
  const Profile profile;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder.File()), nullptr);
  int frame = 0;
  for (auto _ : state) {
    profile.WriteAll(store, ++frame);
    store.Flush();
  }
}
BENCHMARK(BM_FlushWholeProfile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
