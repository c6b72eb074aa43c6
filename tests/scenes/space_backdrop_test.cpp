// The menu's living backdrop as the game builds it from code and resources/scenes/backdrop.json,
// and the developer's tools over it.
#include <gtest/gtest.h>

#include <string>

#include "backdrop/asteroid_belt_orbit.h"
#include "backdrop/camera_constant_width.h"
#include "backdrop/gui_controls.h"
#include "backdrop/star_flickering.h"
#include "engine/core/world.h"
#include "engine/render/layer_renderer.h"
#include "engine/ui/immediate_ui.h"
#include "scenes/developer_tools.h"
#include "tests/support/game_world.h"

namespace starbore {
namespace {

class SpaceBackdrop : public ::testing::Test {
 protected:
  // Opens the game's real menu scene and runs two frames, so the tests meet objects that have
  // already started.
  void SetUp() override {
    ASSERT_TRUE(game->OpenScene("Menu"));
    game.Frames(2);
  }
  testing::GameWorld game;
};

TEST_F(SpaceBackdrop, TheMenuHasItsLayersBeltAndCameraFitWithEveryValueApplied) {
  // A log line containing "Scene data" is how a value that could not be applied shows up here, and
  // the line itself is printed on failure.
  for (const std::string& line : game.log())
    EXPECT_EQ(line.find("Scene data"), std::string::npos) << line;
  int rocks = 0;
  for (auto* rock : game->FindComponents(AsteroidBeltOrbit::StaticClass(), false)) {
    ++rocks;
    // The cast holds because the search was made by this very class.
    EXPECT_NE(static_cast<AsteroidBeltOrbit*>(rock)->spriteRenderer->sprite, nullptr);
  }
  EXPECT_EQ(rocks, 36);
  EXPECT_EQ(game->FindComponents(engine::LayerRenderer::StaticClass(), false).size(), 3u);
  EXPECT_TRUE(game->FindComponent<StarFlickering>()->enableFlickering);
  EXPECT_NE(game->FindByPath("Space/Main Camera")->GetComponent<CameraConstantWidth>(), nullptr);
  EXPECT_FALSE(DeveloperToolsShown(game.world())) << "players never see the tools";
  EXPECT_TRUE(game->immediate_ui().Controls().empty());
}

TEST_F(SpaceBackdrop, TheDeveloperToolsComeAndGoAndOutliveSceneSwitchesMeanwhile) {
  ShowDeveloperTools(game.world(), true);
  game.Frames(2);
  ASSERT_TRUE(DeveloperToolsShown(game.world()));
  EXPECT_NE(game->immediate_ui().Find("Hide Controls"), nullptr);
  EXPECT_NE(game->immediate_ui().Find("Intensity"), nullptr);
  EXPECT_EQ(game->FindComponent<GUIControls>()->camera.get(),
            game->FindByPath("Space/Main Camera"));
  // Loading the menu again replaces its camera, so the tools must both survive the switch and find
  // the new camera; a reference kept from before would fail the next check.
  game->LoadScene("Menu");
  game.Frames(2);
  EXPECT_TRUE(DeveloperToolsShown(game.world()));
  EXPECT_EQ(game->FindComponent<GUIControls>()->camera.get(), game->FindByPath("Space/Main Camera"))
      << "the new scene's camera";

  const engine::Control* speed = nullptr;
  // Controls are drawn afresh, so the slider is looked up by kind and label after the reload and
  // its id is used before another frame runs.
  for (const engine::Control& control : game->immediate_ui().Controls()) {
    if (control.kind == engine::ControlKind::kSlider &&
        control.label == "Time Control (Speed Up All)")
      speed = &control;
  }
  ASSERT_NE(speed, nullptr);
  // The new value takes effect when the tools next run, hence the frames before the time scale is
  // read.
  game->immediate_ui().Use(speed->id, 1.5f);
  game.Frames(2);
  EXPECT_FLOAT_EQ(game->time().time_scale(), 1.5f);
  ShowDeveloperTools(game.world(), false);
  game.Frames(2);
  EXPECT_FALSE(DeveloperToolsShown(game.world()));
  EXPECT_TRUE(game->immediate_ui().Controls().empty());
  // Hiding the tools has to undo the 1.5 set above, or the game would go on running fast with no
  // slider left to correct it.
  EXPECT_EQ(game->time().time_scale(), 1) << "the game's own time again";
}

}  // namespace
}  // namespace starbore
