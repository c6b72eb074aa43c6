// The run scene as the game builds it from code and resources/scenes/game.json.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/accessibility.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "language_sound/sound_manager.h"
#include "platform/local/house_advert_views.h"
#include "profile/load_scene.h"
#include "run/controller.h"
#include "run/example_wall.h"
#include "run/run_feedback.h"
#include "run/trigger_example_door.h"
#include "tests/support/game_world.h"

namespace starbore {
namespace {

// Each test starts from a new game world, taken through the loader into the run scene. SetUp
// leaves the run going and its controller at hand, so time already passes before a test's first
// line.
class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Through the first scene's loader, as a launch goes: the sound manager wakes on the way.
    ASSERT_TRUE(game->OpenScene("Loading"));
    game.Frames(1);
    // A returning player (set after the bootstrap's first-launch profile): no tutorial window
    // holds the run.
    game.prefs().SetInt("Tutorial0", 1);
    LoadScene* loader = game->FindComponent<LoadScene>();
    ASSERT_NE(loader, nullptr);
    loader->NameScene = "Game";
    loader->GoScene();
    // Loading takes an unknown number of frames, so this steps until the scene changes and gives
    // up after 600, ten seconds at 60 frames a second. The assertion after it tells the two
    // endings apart.
    for (int frame = 0; frame < 600 && game->active_scene_name() != "Game"; ++frame)
      game.Frames(1);
    ASSERT_EQ(game->active_scene_name(), "Game");
    game.Frames(2);
    controller = game->FindComponent<Controller>();
    ASSERT_NE(controller, nullptr);
  }
  engine::Label& Find(const char* path) {
    engine::Object* object = game->FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<engine::Label>();
  }

  // Seconds of play with the sound running on, as a platform's sink pulls it.
  void Play(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 2.5 seconds make 150. Each frame also moves the
    // mixer on by a sixtieth of a second of samples, so that sounds run out in step with play.
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      game.Frames(1);
      game->mixer().Advance(engine::AudioClip::kSampleRateHz / 60);
    }
  }
  // The clips the sound manager's effect channels are playing.
  std::vector<std::string> EffectsPlaying() const {
    // Names come in channel order and repeat if a clip sounds twice, so comparing with a list of
    // one name also proves that nothing else is playing.
    std::vector<std::string> names;
    for (const auto& channel : SoundManager::StaticAudioSources) {
      if (channel && channel->IsPlaying() && channel->clip())
        names.push_back(channel->clip()->name());
    }
    return names;
  }

  testing::GameWorld game;
  // Borrowed from the scene, which owns it; valid while the Game scene stays loaded.
  Controller* controller = nullptr;
};

TEST_F(GameScene, ATimeChangeShowsAndFadesOut) {
  engine::Label& change = Find("Canvas/TimerBarrierBackgroung/ExampleLvl0/TextAddTime");
  EXPECT_EQ(change.color.a, 0) << "nothing to show before the first change";
  controller->timerLvl0 -= 2;
  controller->BonusTime(-2, false);
  game.Frames(1);
  EXPECT_EQ(change.color.a, 1);
  // Still at full strength after this second and gone after the next, so the whole fade has to
  // fall between the two checks.
  game.Seconds(1);
  EXPECT_EQ(change.color.a, 1) << "it stays long enough to be read";
  game.Seconds(1);
  EXPECT_EQ(change.color.a, 0) << "and then leaves the view clear";
  controller->BonusTime(12, true);
  game.Frames(1);
  EXPECT_EQ(change.color.a, 1) << "the next change shows again";
}

TEST_F(GameScene, BumpsBreaksAndTheEndEachSoundTheirOwn) {
  using Names = std::vector<std::string>;
  Play(2.5);  // past the start's own sounds
  ASSERT_EQ(EffectsPlaying(), Names{});
  controller->StopBall(false);
  EXPECT_EQ(EffectsPlaying(), Names{"Hit"});
  Play(1);
  EXPECT_EQ(EffectsPlaying(), Names{}) << "a bump is short";
  controller->StopBall(true);
  EXPECT_EQ(EffectsPlaying(), Names{"WallHit"});
  // Lets the break's sound run out, since the check below accepts the losing sound only on its
  // own.
  Play(1);
  // A timer below zero ends the run on the next frame.
  controller->timerLvl0 = -1;
  game.Frames(1);
  EXPECT_EQ(EffectsPlaying(), Names{"Lose"});
}

TEST_F(GameScene, TheBarrierWallHasTheThreeDoorsItsRulesHideOncePassed) {
  ASSERT_FALSE(controller->exampleWall.empty());
  // Works on a copy, so hiding the door panels does not touch the controller's own wall.
  engine::Object& wall = game->Copy(*controller->exampleWall[0]);
  wall.SetActive(true);
  auto* example = wall.GetComponent<ExampleWall>();
  ASSERT_NE(example, nullptr);
  example->controller = controller;
  ASSERT_EQ(example->doors.size(), 3u);
  ASSERT_EQ(example->doorsMesh.size(), 3u);
  game.Frames(1);
  example->DestroyMesh();
  for (const auto& panel : example->doorsMesh)
    EXPECT_FALSE(panel->GetComponent<engine::MeshRenderer>()->enabled()) << panel->name();

  // Each door's volume holds the middle of its own slot on the ball's circle and no other's.
  const float ride = 2.2f - 0.45f;
  for (std::size_t i = 0; i < 3; ++i) {
    // Slot middles lie at -90, 30 and 150 degrees, the first straight down at (0, -1.75).
    const float degrees = -90.0f + 120.0f * static_cast<float>(i);
    const engine::Vec3 local{ride * std::cos(degrees * engine::kDegreesToRadians),
                             ride * std::sin(degrees * engine::kDegreesToRadians), 0};
    for (std::size_t d = 0; d < 3; ++d) {
      engine::Object& door = example->doors[d]->object();
      // Takes the point into the door's own frame by undoing its placement in reverse: first the
      // shift, then the turn. The box is aligned with the axes only in that frame.
      const engine::Vec3 in_door =
          door.node().local_rotation().Inverse().Rotate(local - door.node().local_position());
      const auto* box = door.GetComponent<engine::Collider>();
      const engine::Vec3 from_center = in_door - box->center;
      const bool inside = std::fabs(from_center.x) <= box->size.x / 2 &&
                          std::fabs(from_center.y) <= box->size.y / 2;
      // Fails both when a door misses its own slot and when it reaches into another's. It also
      // fixes the order of the list: door i belongs to slot i.
      EXPECT_EQ(inside, d == i) << "slot " << i << ", door " << d;
    }
  }
}

TEST_F(GameScene, AnEffectSoundsFromWhereTheBallIsAroundTheTube) {
  Play(2.5);
  const auto pan_of_bump = [&](float roll) {
    controller->controllerTr->node().SetRotation(engine::Quat::Euler({0, 0, roll}));
    controller->StopBall(false);
    float pan = -2;
    for (const auto& channel : SoundManager::StaticAudioSources) {
      if (channel && channel->IsPlaying() && channel->clip() && channel->clip()->name() == "Hit")
        pan = channel->pan();
    }
    // Lets the bump run out, so that the next call does not find this one still playing and read
    // its pan.
    Play(1);
    return pan;
  };
  EXPECT_GT(pan_of_bump(90), 0.5f) << "a quarter turn right is the right wall";
  EXPECT_LT(pan_of_bump(-90), -0.5f);
  EXPECT_NEAR(pan_of_bump(0), 0, 1e-4f) << "the bottom of the tube is the middle";
}

TEST_F(GameScene, AHitFlashesAndShakesAndSpeedLeavesATrail) {
  // Only the hits the test makes: the track's own pieces are put out of the way.
  game->FindByPath("Parts")->SetActive(false);
  engine::Image& flash = *game->FindByPath("Canvas/HitFlash")->GetComponent<engine::Image>();
  engine::Node& camera = controller->cameraTr->node();
  // Noted before the hit, as the place the camera has to return to.
  const engine::Vec3 rest = camera.local_position();
  EXPECT_EQ(flash.color.a, 0);
  controller->StopBall(false);
  game.Frames(2);
  EXPECT_GT(flash.color.a, 0.2f);
  const engine::Vec3 shaken = camera.local_position();
  // The two offsets are added without their signs, so a shake along either axis or in either
  // direction counts.
  EXPECT_GT(std::fabs(shaken.x - rest.x) + std::fabs(shaken.y - rest.y), 0.01f);
  game.Seconds(1);
  EXPECT_EQ(flash.color.a, 0);
  // Exact equality: the camera must be put back to where it was, not merely come to rest nearby.
  EXPECT_EQ(camera.local_position().x, rest.x) << "back at rest";
  EXPECT_EQ(camera.local_position().y, rest.y);

  // Reduced motion: the flash, softer, and a camera that holds still.
  game.prefs().SetInt(engine::kReduceMotionKey, 1);
  // The same hit again, now with a lower bar for the flash and no movement of the camera allowed.
  controller->StopBall(false);
  game.Frames(2);
  EXPECT_GT(flash.color.a, 0.1f);
  EXPECT_EQ(camera.local_position().x, rest.x);
  EXPECT_EQ(camera.local_position().y, rest.y);
  game.Seconds(1);

  engine::MeshRenderer& trail =
      *game->FindByPath("Controller/SpeedTrail")->GetComponent<engine::MeshRenderer>();
  EXPECT_FALSE(trail.IsDrawn()) << "no trail at the start speed";
  controller->speedRun = controller->lastSpeedRun = 7.5f;
  game.Frames(2);
  EXPECT_TRUE(trail.IsDrawn());
  // The trail must be stretched along its length as well as shown.
  EXPECT_GT(trail.object().node().local_scale().z, 1.0f);
}

TEST_F(GameScene, TheSteeringSliderStaysClearOfTheBannerStrip) {
  // Turns the banner's 50 points into screen pixels, the unit of ScreenRect, by way of canvas
  // units. At 2 units per point and a scale of 1.5 the strip would be 150 pixels high.
  const float banner = 50 * platform::local::kCanvasUnitsPerPoint *
                       game->FindByPath("Canvas")->GetComponent<engine::Canvas>()->Scale().scale;
  const engine::Rect slider =
      game->FindByPath("Canvas/ControlPanel")->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_GE(slider.y, banner);
}

}  // namespace
}  // namespace starbore
