/*
 * Checks when a vibration reaches a pad, using a virtual SDL gamepad whose rumble callback records
 * the strengths. A vibration asked for before the pads are up is held back until GamepadsReady,
 * which plays it if a pad is there. Otherwise one line is logged and later vibrations do nothing.
 */
#include "platform/sdl/gamepad_rumble.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "platform/sdl/sdl_input.h"

namespace platform::sdl {
namespace {

// A virtual gamepad that SDL opens as a game controller and whose rumble we hear.
struct Rumbles {
  std::vector<Uint16> strengths;  // low, then high, for each rumble
};
// The pad's callback is a plain function and ignores its user data, so it finds the running test's
// record here. SetUp points it there before a pad can be plugged in.
Rumbles* heard = nullptr;

// SDL keeps the duration itself and stops a virtual pad when it runs out.
int Rumble(void*, Uint16 low, Uint16 high) {
  heard->strengths.push_back(low);
  heard->strengths.push_back(high);
  return 0;
}

struct GamepadRumbleTest : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    heard = &rumbles;
    log.AddListener([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    heard = nullptr;
    // An index of 0 is a real pad; -1 means the test plugged none in. Detaching needs the joystick
    // subsystem, so it comes before the quit.
    if (pad_index >= 0)
      SDL_JoystickDetachVirtual(pad_index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  void PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version does not match its own.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Test pad";
    desc.Rumble = Rumble;
    pad_index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(pad_index, 0) << SDL_GetError();
  }

  engine::Input engine_input;
  // Built from engine_input, so it must be declared after it.
  SdlInput input{engine_input};
  engine::Log log;
  std::vector<std::string> lines;
  Rumbles rumbles;
  int pad_index = -1;
};

TEST_F(GamepadRumbleTest, TheStartUpBuzzIsFeltOnAPadThatIsThereWhenPadsComeUp) {
  PlugIn();
  GamepadRumble rumble(input, log);
  EXPECT_TRUE(rumble.HasVibrator()) << "asked before the pads are up, it takes the vibration";
  rumble.Vibrate(25);
  EXPECT_TRUE(rumbles.strengths.empty());
  ASSERT_TRUE(input.EnableGamepads());
  ASSERT_EQ(input.pads().size(), 1u);
  rumble.GamepadsReady();
  // Two entries make one rumble, low and high, so the held vibration was played exactly once.
  ASSERT_EQ(rumbles.strengths.size(), 2u);
  EXPECT_EQ(rumbles.strengths[0], GamepadRumble::kStrength);
  EXPECT_TRUE(rumble.HasVibrator());
  EXPECT_TRUE(lines.empty());
}

TEST_F(GamepadRumbleTest, WithoutAPadVibrationsAreQuietAfterOneLogLine) {
  GamepadRumble rumble(input, log);
  rumble.Vibrate(25);
  ASSERT_TRUE(input.EnableGamepads());
  rumble.GamepadsReady();
  // A second call must not log again; the single line expected below covers this and the later
  // Vibrate.
  rumble.GamepadsReady();
  EXPECT_FALSE(rumble.HasVibrator());
  rumble.Vibrate(100);
  EXPECT_TRUE(rumbles.strengths.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no gamepad"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace platform::sdl
