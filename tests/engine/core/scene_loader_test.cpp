/*
 * Drives a SceneLoader by hand: scenes are registered, a switch is requested, Advance supplies the
 * time and TakePending gives the name of the scene to switch to. TakePending also clears that
 * name, so asking again gives an empty string. A background load uses the same pending slot as a
 * plain request and waits while it is taken.
 */
#include "engine/core/scene_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

struct SceneLoaderTest : ::testing::Test {
  SceneLoaderTest() {
    log.AddListener([this](std::string_view line) { lines.emplace_back(line); });
    loader.Register("Loading", {});
    loader.Register("Menu", {});
    loader.Register("Game", {});
  }
  // Frames of 0.1 s of unscaled time.
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      loader.Advance(0.1f);
  }

  // Stands before loader because members are built in declaration order and loader is given log.
  Log log;
  std::vector<std::string> lines;
  SceneLoader loader{log, 0.5f};  // 0.9 reached in 0.5 s
};

TEST_F(SceneLoaderTest, ScenesKeepTheirBuildOrderAndUnknownOnesAreLoggedNotRequested) {
  int built = 0;
  loader.Register("Menu", [&built](World&) { ++built; });  // replaces, keeps its place
  EXPECT_EQ(loader.Names(), (std::vector<std::string>{"Loading", "Menu", "Game"}));
  ASSERT_NE(loader.Find("Menu"), nullptr);
  EXPECT_TRUE(*loader.Find("Menu"));
  EXPECT_EQ(loader.Find("Shop"), nullptr);

  loader.Request("Shop");
  // Indexes run from 0 to 2 here, so 3 is the first one past the end.
  loader.Request(3);
  EXPECT_EQ(loader.TakePending(), "");
  EXPECT_EQ(lines, (std::vector<std::string>{"Scenes: there is no scene named \"Shop\"",
                                             "Scenes: there is no scene at build index 3"}));
  loader.Request(2);
  EXPECT_EQ(loader.TakePending(), "Game");
  EXPECT_EQ(loader.TakePending(), "");
}

TEST_F(SceneLoaderTest, ABackgroundLoadReachesItsReadyPointAndThenBecomesTheSwitch) {
  const auto load = loader.RequestAsync("Game");
  // Two frames are 0.2 s of the 0.5 s ramp: 0.9 * 0.2 / 0.5 = 0.36.
  Frames(2);
  EXPECT_NEAR(load->progress, 0.36f, 1e-5f);
  load->allow_scene_activation = false;
  Frames(10);
  EXPECT_FLOAT_EQ(load->progress, SceneLoader::kReady);
  EXPECT_EQ(loader.TakePending(), "");
  // A ready load waits while another switch is pending.
  load->allow_scene_activation = true;
  // The load is ready and allowed by now, but Menu fills the pending slot. Once TakePending has
  // emptied it, the next frame can finish the load.
  loader.Request("Menu");
  Frames(1);
  EXPECT_FALSE(load->is_done);
  EXPECT_EQ(loader.TakePending(), "Menu");
  Frames(1);
  EXPECT_TRUE(load->is_done);
  EXPECT_FLOAT_EQ(load->progress, 1);
  EXPECT_EQ(loader.TakePending(), "Game");
}

TEST_F(SceneLoaderTest, AHoldPutsTheProgressAtAnyValueAtOnceAndKeepsTheLoadUntilReleased) {
  for (const float held : {0.0f, 0.3f, 0.9f, 0.95f, 1.0f}) {
    SceneLoader fresh{log, 0.5f};
    fresh.Register("Game", {});
    const auto load = fresh.RequestAsync("Game");
    fresh.Advance(0.1f);
    fresh.Hold("Game", held);
    EXPECT_FLOAT_EQ(load->progress, held) << held;
    // Two seconds are four full ramps, so an unchanged value shows that the hold stops progress,
    // and even a hold at 1.0 asks for no switch.
    for (int i = 0; i < 20; ++i)
      fresh.Advance(0.1f);
    EXPECT_FLOAT_EQ(load->progress, held) << held;
    EXPECT_EQ(fresh.TakePending(), "") << held;

    // A load that starts under a hold starts there.
    EXPECT_FLOAT_EQ(fresh.RequestAsync("Game")->progress, held) << held;
    fresh.Release("Game");
    for (int i = 0; i < 6; ++i)
      fresh.Advance(0.1f);
    EXPECT_TRUE(load->is_done) << held;
    EXPECT_EQ(fresh.TakePending(), "Game") << held;
  }
}

}  // namespace
}  // namespace engine::testing
