// Shows that a frame's preference traffic in steady state allocates nothing.
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/prefs/memory_preference_file.h"
#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

// A key too long for the short-string buffer, so that building a std::string from it would show.
constexpr std::string_view kLongKey = "audio.music_volume_after_the_title_screen";

TEST(PreferenceStoreAllocations, SteadyFramesAllocateNothing) {
  auto state = std::make_shared<MemoryPreferenceFile::State>();
  PreferenceStore store(std::make_unique<MemoryPreferenceFile>(state), nullptr);
  int observed = 0;
  store.SetWriteObserver([&](std::string_view, const PreferenceValue&) { ++observed; });
  store.SetString("name", "Ace");
  float sum = 0.0f;
  const auto frames = [&] {
    for (int frame = 0; frame < 200; ++frame) {
      store.SetFloat(kLongKey, frame % 2 == 0 ? 0.25f : 0.75f);
      store.SetInt("best_score_of_the_whole_season", frame % 2 == 0 ? 1000 : 2000);
      sum +=
          store.GetFloat(kLongKey) + static_cast<float>(store.GetInt("absent_but_long_key_name"));
      sum += static_cast<float>(store.GetString("name").size());
      store.EndFrame();
    }
  };
  // Steady state: each of the writer's snapshot buffers has held a whole snapshot once, which
  // takes the writer picking up snapshots in between commits.
  for (int round = 0; round < 3; ++round) {
    frames();
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(test_support::CountAllocations(frames), 0);
  EXPECT_EQ(observed, 1 + 2 * 4 * 200);
  EXPECT_GT(sum, 0.0f);
}

}  // namespace
}  // namespace engine
