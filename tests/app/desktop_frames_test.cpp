// The real desktop frame, in this process so that its heap is counted: the window on the display,
// the renderer, sound and music, the services, from launch into the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop_game.h"
#include "app/desktop_options.h"
#include "engine/core/world.h"
#include "run/controller.h"
#include "tests/support/allocation_counter.h"

namespace starbore {
namespace {

// The first seconds in a scene open its windows, lay out and cache their texts and fill the
// glyph atlas.
constexpr double kWarmSeconds = 5;
constexpr double kMeasuredSeconds = 10;
constexpr std::size_t kMostFrames = 4096;

struct DesktopFrames : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "no display";
    folder = std::filesystem::path(::testing::TempDir()) /
             ("desktop_frames_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("STARBORE_DATA_DIR", folder.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Plays `scene` and gives the allocations of each frame after the warm-up that `counts` (given
  // the world after the frame) says to count.
  std::vector<std::size_t> Play(const std::string& scene, DesktopOptions options,
                                const std::function<bool(engine::World&)>& counts) {
    options.scene = scene;
    options.seconds = kWarmSeconds + kMeasuredSeconds;
    options.screenshot = (folder / "last.png").string();
    options.width = 360;
    options.height = 640;
    // Room made up front: the record must not allocate in the frames it counts.
    std::vector<std::size_t> allocations;
    allocations.reserve(kMostFrames);
    std::size_t before = 0;
    options.after_frame = [&](engine::World& world, double seconds_in_scene) {
      const std::size_t now = engine::test_support::ThisThreadAllocationCount();
      // What the test looks at after a frame is left out of the next one's count.
      if (seconds_in_scene > kWarmSeconds && allocations.size() < kMostFrames && counts(world))
        allocations.push_back(now - before);
      before = engine::test_support::ThisThreadAllocationCount();
    };
    std::ostringstream out;
    EXPECT_EQ(RunDesktop(options, 0, out), 0) << out.str();
    // The last frame is the screenshot's, which encodes a picture.
    if (!allocations.empty())
      allocations.pop_back();
    return allocations;
  }

  static std::string Allocating(const std::vector<std::size_t>& allocations) {
    std::ostringstream which;
    int shown = 0;
    for (std::size_t frame = 0; frame < allocations.size(); ++frame) {
      if (allocations[frame] > 0 && ++shown <= 20)
        which << " " << frame << " (" << allocations[frame] << ")";
    }
    return which.str();
  }

  std::filesystem::path folder;
};

TEST_F(DesktopFrames, NoMenuFrameAllocatesAfterItsFirstSeconds) {
  const std::vector<std::size_t> allocations =
      Play("Menu", {}, [](engine::World&) { return true; });
  EXPECT_GT(allocations.size(), 0.9 * kMeasuredSeconds * 60);
  EXPECT_EQ(Allocating(allocations), "") << "frames, with their allocations";
}

TEST_F(DesktopFrames, NoRunFrameAllocatesAfterItsFirstSeconds) {
  // A returning player's run, the ball rolling from the first frame: laying and removing track,
  // hits, gates and pickups, the counters changing.
  DesktopOptions options;
  options.prefs = {{"Tutorial0", "1"}};
  const std::vector<std::size_t> allocations = Play("Game", options, [](engine::World& world) {
    const Controller* run = world.FindComponent<Controller>();
    return run && !run->gameOver;
  });
  EXPECT_GT(allocations.size(), 0.9 * kMeasuredSeconds * 60);
  EXPECT_EQ(Allocating(allocations), "") << "frames, with their allocations";
}

}  // namespace
}  // namespace starbore
