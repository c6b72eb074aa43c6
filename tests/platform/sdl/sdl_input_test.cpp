/*
 * Feeds hand-built SDL events to one SdlInput and checks the result in two places: the engine's
 * Input, which SdlInput writes to, and SdlInput's own flags. A test sends the events of a frame,
 * then calls Frame(), which closes the batch, samples it into Input and opens the next frame.
 * Values of Input are therefore read after Frame(), while flags that last one frame, such as
 * keys() and focus_lost(), are read between Send() and Frame(). Held keys, buttons, fingers and
 * stick positions carry over from frame to frame within a test, so the order of the steps matters.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

// Drives SdlInput with made-up SDL events, one frame at a time, and reads the engine's view.
struct SdlInputFixture : ::testing::Test {
  static constexpr int kWidth = 200, kHeight = 400;

  // The first pair is the size in event units, the second the size in pixels. They are equal here,
  // so mouse coordinates map to pixels one to one unless a test sets another space.
  SdlInputFixture() { sdl.SetPointerSpace({kWidth, kHeight, kWidth, kHeight}); }

  void Send(const SDL_Event& event) { sdl.HandleEvent(event); }
  // Ends this frame's events, samples, and begins the next frame.
  void Frame() {
    // The order matters: the events must be closed before Input samples them, and BeginFrame comes
    // last because it clears the one-frame flags. Input keeps what it sampled until the next
    // Frame(), so tests can still read it afterwards.
    sdl.EndEvents();
    input.Sample();
    sdl.BeginFrame();
  }

  // Motion and button events keep their coordinates in different members of the SDL_Event union,
  // so the type decides which one is filled. `button` has no effect on a motion event.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // Fills in the scancode but leaves keysym.sym at zero, so these tests pass because SdlInput
  // tells keys apart by scancode, not by keycode.
  static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint16 mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  // `x` and `y` are shares of the window from 0 to 1, counted from the top left as SDL reports
  // touches, not pixels as for the mouse.
  static SDL_Event Finger(Uint32 type, std::int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // Puts the left stick's horizontal axis at `share` of full deflection, from -1 to 1. The value
  // is truncated to a whole step, so -0.9 becomes -29490, and results need a small tolerance.
  static SDL_Event Stick(float share) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = static_cast<Sint16>(share * 32767);
    return e;
  }

  // Must be declared before `sdl`, which is built around it: members are constructed in the order
  // of declaration.
  Input input;
  platform::sdl::SdlInput sdl{input};
};

// SDL counts rows from the top and the engine from the bottom, so a row y becomes 400 - 1 - y: row
// 0 becomes 399, row 20 becomes 379 and row 399 becomes 0.
TEST_F(SdlInputFixture, MouseIsThePointerWithRowsCountedFromTheBottom) {
  Send(Mouse(SDL_MOUSEMOTION, 5, 0));
  Frame();
  EXPECT_EQ(input.pointer_position(), (Vec2{5, kHeight - 1}));
  EXPECT_FALSE(input.pointer_held());
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  // Sent at another place on purpose: if the right button counted as the pointer, the position
  // would jump to (0, 399) instead of staying at (10, 379).
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_TRUE(input.pointer_went_down());
  EXPECT_EQ(input.pointer_position(), (Vec2{10, kHeight - 1 - 20}));
  Send(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_TRUE(input.pointer_held()) << "other buttons are not the pointer";
  Send(Mouse(SDL_MOUSEBUTTONUP, 12, kHeight - 1));
  Frame();
  EXPECT_TRUE(input.pointer_went_up());
  EXPECT_EQ(input.pointer_position(), (Vec2{12, 0}));
}

// With twice as many pixels as event units, (10, 20) scales to (20, 40) first and the row is
// flipped afterwards in pixels: 800 - 1 - 40 = 759.
TEST_F(SdlInputFixture, EventUnitsAreScaledToPixelsOnDenseDisplays) {
  sdl.SetPointerSpace({kWidth, kHeight, 2 * kWidth, 2 * kHeight});
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  Frame();
  EXPECT_EQ(input.pointer_position(), (Vec2{20, 2 * kHeight - 1 - 40}));
}

TEST_F(SdlInputFixture, SteeringKeysGiveFullLockToTheSideOfTheLastOnePressed) {
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Frame();
  EXPECT_EQ(input.steering(), -1);
  EXPECT_FALSE(input.pointer_held()) << "keys leave the pointer alone";
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  Frame();
  EXPECT_EQ(input.steering(), 1);
  Send(Key(SDL_KEYUP, SDL_SCANCODE_D));
  Frame();
  EXPECT_EQ(input.steering(), -1) << "the key still held takes over";
  // An auto-repeat of a key that is already down must not count as a second press, or the single
  // release below would leave the steering at -1.
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 0, /*repeat=*/true));
  Frame();
  EXPECT_EQ(input.steering(), -1);
  Send(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  Frame();
  EXPECT_EQ(input.steering(), 0);
}

// By the time the frame is sampled the key is already up, so looking at held keys alone would miss
// the tap. The press has to count for one sample and be gone at the next.
TEST_F(SdlInputFixture, KeyTappedWithinOneFrameStillSteersForThatFrame) {
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
  Send(Key(SDL_KEYUP, SDL_SCANCODE_A));
  Frame();
  EXPECT_EQ(input.steering(), -1);
  Frame();
  EXPECT_EQ(input.steering(), 0);
}

TEST_F(SdlInputFixture, TheMouseStaysThePointerWhileKeysSteer) {
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 100));
  Frame();
  EXPECT_TRUE(input.pointer_went_down());
  EXPECT_EQ(input.pointer_position(), (Vec2{50, kHeight - 1 - 100}));
  EXPECT_EQ(input.steering(), 1);
  Send(Mouse(SDL_MOUSEMOTION, 60, 100));
  Send(Mouse(SDL_MOUSEBUTTONUP, 60, 100));
  Frame();
  EXPECT_TRUE(input.pointer_went_up());
  EXPECT_EQ(input.pointer_position(), (Vec2{60, kHeight - 1 - 100}));
  EXPECT_EQ(input.steering(), 1);
}

TEST_F(SdlInputFixture, TheStickDeflectsPastItsDeadZoneAndKeysAndTheDPadBeatIt) {
  struct Step {
    float share;
    float steering;
  };
  // The dead zone is 0.35 and the rest of the travel is stretched to the full range: 0.675 gives
  // (0.675 - 0.35) / (1 - 0.35) = 0.5, and 1 still gives 1. Starting at zero from the edge avoids
  // a jump when the stick leaves the dead zone.
  const Step steps[] = {
      {-0.2f, 0}, {-0.35f, 0}, {-0.675f, -0.5f}, {-1.0f, -1}, {0.3f, 0}, {0.675f, 0.5f}, {0, 0},
  };
  for (const Step& step : steps) {
    Send(Stick(step.share));
    Frame();
    EXPECT_NEAR(input.steering(), step.steering, 1e-4f) << step.share;
  }
  // The stick stays at -0.9 for the rest of the test, so both the key and the d-pad have to win
  // against a live deflection the other way.
  Send(Stick(-0.9f));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  Frame();
  EXPECT_EQ(input.steering(), 1) << "a key beats the stick";
  Send(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  Send(pad);
  Frame();
  EXPECT_EQ(input.steering(), 1) << "so does the d-pad";
}

TEST_F(SdlInputFixture, KeyFlagsLastOneFrame) {
  struct Case {
    SDL_Event event;
    bool back, submit;
  };
  const Case cases[] = {
      {Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), true, false},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), false, true},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), false, true},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), false, true},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), false, false},  // full screen instead
      {Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 0, /*repeat=*/true), false, false},
      {Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), false, false},
  };
  for (const Case& c : cases) {
    // The flags are set as soon as the event is handled, so they are read before Frame() clears
    // them.
    Send(c.event);
    EXPECT_EQ(sdl.keys().back, c.back) << c.event.key.keysym.scancode;
    EXPECT_EQ(sdl.keys().submit, c.submit) << c.event.key.keysym.scancode;
    Frame();
    EXPECT_FALSE(sdl.keys().back || sdl.keys().submit);
  }
}

TEST_F(SdlInputFixture, KeysAndThePadAreTheInterfacesNavigationKeys) {
  using Nav = NavigationKey;
  const auto pad = [](Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
  };
  // Turns the horizontal stick event into a vertical one. SDL's vertical axis grows downwards, so
  // a negative share means up.
  const auto stick_y = [](float share) {
    SDL_Event e = Stick(share);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<Nav> presses;
  };
  const Case cases[] = {
      {"arrows",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_UP), Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN),
        Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)},
       {Nav::kUp, Nav::kDown, Nav::kLeft, Nav::kRight}},
      {"held arrows and Tab repeat",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, 0, true), Key(SDL_KEYDOWN, SDL_SCANCODE_TAB, 0, true)},
       {Nav::kDown, Nav::kNext}},
      {"tab",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_TAB), Key(SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_LSHIFT)},
       {Nav::kNext, Nav::kPrevious}},
      {"enter and esc",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)},
       {Nav::kSubmit, Nav::kBack}},
      {"held enter and esc, alt+enter, releases",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0, true),
        Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 0, true),
        Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDL_SCANCODE_UP)},
       {}},
      {"pad",
       {pad(SDL_CONTROLLER_BUTTON_DPAD_UP), pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
        pad(SDL_CONTROLLER_BUTTON_A), pad(SDL_CONTROLLER_BUTTON_B)},
       {Nav::kUp, Nav::kLeft, Nav::kSubmit, Nav::kBack}},
      // Once each way past the dead zone, not again while held there.
      {"stick",
       {stick_y(-0.9f), stick_y(-1), stick_y(0), stick_y(0.8f), Stick(0.9f), Stick(1)},
       {Nav::kUp, Nav::kDown, Nav::kRight}},
  };
  // The fixture is shared by all the cases, so what one leaves held is still held in the next.
  // Comparing whole lists checks the order and number of presses as well as their kinds.
  for (const Case& c : cases) {
    for (const SDL_Event& e : c.events)
      Send(e);
    Frame();
    const auto presses = input.navigation_presses();
    EXPECT_EQ(std::vector<Nav>(presses.begin(), presses.end()), c.presses) << c.what;
    // Lets go of the sideways keys and centres the horizontal axis before the next case. These
    // events also serve as a check: neither a release nor a return to centre may count as a press.
    Send(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    Send(Stick(0));
    Frame();
    EXPECT_TRUE(input.navigation_presses().empty()) << c.what;
  }
}

TEST_F(SdlInputFixture, FingersGetSmallIdsThatAreNotReusedInTheFrameTheyLift) {
  // The first id does not fit in 32 bits, as SDL's finger ids are 64-bit and may be any value. The
  // engine sees small slot numbers instead.
  const std::int64_t first = 0x7fff'0000'1234, second = 99;
  Send(Finger(SDL_FINGERDOWN, first, 0.25f, 0.0f));
  Send(Finger(SDL_FINGERDOWN, second, 0.5f, 0.75f));
  Frame();
  ASSERT_EQ(input.touch_count(), 2);
  EXPECT_EQ(input.touch(0).finger_id, 0);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::kBegan);
  // Shares become pixels with the row flipped: 0.25 * 200 = 50 across and (1 - 0) * 400 = 400 up.
  // Unlike a mouse row, nothing is subtracted, so a touch at the very top gives the full height.
  EXPECT_EQ(input.touch(0).position, (Vec2{50, kHeight}));
  EXPECT_EQ(input.touch(1).finger_id, 1);
  EXPECT_EQ(input.touch(1).position, (Vec2{100, 100}));

  Send(Finger(SDL_FINGERUP, first, 0.25f, 0.0f));
  // Lands in the frame in which slot 0 lifts. That slot still has to report kEnded and slot 1 is
  // held, so the new finger gets id 2; sharing id 0 would mix two touches in one frame.
  Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERMOTION, second, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(input.touch_count(), 3);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::kEnded);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::kMoved);
  EXPECT_EQ(input.touch(2).finger_id, 2);

  Send(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(input.touch_count(), 3);
  // Touches are listed in the order they landed, not by id: the fingers in slots 1 and 2 come
  // first, and the newcomer in slot 0 is last.
  EXPECT_EQ(input.touch(2).finger_id, 0) << "a slot is free again a frame after its lift";
  EXPECT_EQ(input.touch(2).phase, TouchPhase::kBegan);
}

TEST_F(SdlInputFixture, FocusLossReleasesWhatIsHeldWithoutPausingTheApp) {
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 100));
  Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Frame();
  ASSERT_TRUE(input.pointer_held());
  ASSERT_EQ(input.steering(), -1);
  // The flags change at once, but Input learns of the releases when the frame is sampled, hence
  // the two groups of checks around Frame().
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(sdl.focus_lost());
  EXPECT_FALSE(sdl.paused()) << "a window still in view is not an app in the background";
  EXPECT_TRUE(sdl.ignoring_input());
  Frame();
  EXPECT_FALSE(sdl.focus_lost()) << "focus_lost holds for one frame";
  EXPECT_TRUE(input.pointer_went_up()) << "the button's release never arrives in another window";
  EXPECT_EQ(input.steering(), 0) << "nor does the key's";
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::kCanceled);
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(sdl.resumed()) << "nothing was paused";
  EXPECT_FALSE(sdl.ignoring_input());
  Frame();
  EXPECT_FALSE(input.pointer_held());
}

TEST_F(SdlInputFixture, MinimisingOrHidingPausesUntilTheWindowIsBack) {
  struct Step {
    Uint8 event;
    bool paused, resumed, focus_lost;
  };
  // The rows are one continuous story, each starting from the state the last one left. `resumed`
  // shows up on the change from paused to not paused, so a second RESTORED gives nothing, and
  // losing the focus while paused is not reported as `focus_lost`.
  const Step steps[] = {
      {SDL_WINDOWEVENT_MINIMIZED, true, false, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},    // minimising takes the focus too
      {SDL_WINDOWEVENT_FOCUS_GAINED, true, false, false},  // still minimised
      {SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},
      {SDL_WINDOWEVENT_RESTORED, false, true, false},
      {SDL_WINDOWEVENT_RESTORED, false, false, false},
      {SDL_WINDOWEVENT_HIDDEN, true, false, false},
      {SDL_WINDOWEVENT_SHOWN, false, true, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, false, false, true},
  };
  for (const Step& step : steps) {
    Send(Window(step.event));
    EXPECT_EQ(sdl.paused(), step.paused) << int{step.event};
    EXPECT_EQ(sdl.resumed(), step.resumed) << int{step.event};
    EXPECT_EQ(sdl.focus_lost(), step.focus_lost) << int{step.event};
    Frame();
  }
}

TEST_F(SdlInputFixture, CloseRequestIsReported) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(sdl.quit_requested());
  Send(quit);
  // Unlike the key flags, the request outlives the start of the next frame.
  Frame();
  EXPECT_TRUE(sdl.quit_requested());
}

// Steering is on from construction, as the tests above rely on, so it has to be turned off here.
// Navigation presses do not depend on it.
TEST_F(SdlInputFixture, OutsideARunTheArrowsNavigateWithoutSteering) {
  sdl.SetSteering(false);
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  Frame();
  EXPECT_EQ(input.steering(), 0);
  EXPECT_FALSE(input.pointer_held());
  ASSERT_EQ(input.navigation_presses().size(), 1u);
  EXPECT_EQ(input.navigation_presses()[0], NavigationKey::kRight);
  Send(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
  Frame();

  // Steering held when the run ends lets go.
  sdl.SetSteering(true);
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Frame();
  EXPECT_EQ(input.steering(), -1);
  // No key release is sent, so the steering has to be dropped by the switch itself.
  sdl.SetSteering(false);
  Frame();
  EXPECT_EQ(input.steering(), 0);
}

TEST_F(SdlInputFixture, WhileTheGameTakesTextKeysAreLettersAndEdits) {
  sdl.SetSteering(true);
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));  // held from before the field took the keys
  Frame();
  input.SetTextEntry(true);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // Four bytes but three characters, as the last letter takes two bytes in UTF-8. The two erases
  // below remove that letter and then the space, leaving "d"; erasing by bytes would leave the
  // space behind.
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "d ё");
  Send(typed);
  // Outside text entry D steers, Space submits and Tab moves on. Here none of them may do so,
  // since their letters arrive through the text event.
  for (SDL_Scancode code : {SDL_SCANCODE_D, SDL_SCANCODE_SPACE, SDL_SCANCODE_TAB, SDL_SCANCODE_F1})
    Send(Key(SDL_KEYDOWN, code));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
  // A held Backspace goes on erasing, so its repeats count, whereas repeats of Enter and Escape
  // are ignored.
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, 0, /*repeat=*/true));
  EXPECT_FALSE(sdl.keys().submit || sdl.keys().back || sdl.keys().developer_tools);
  Send(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  Frame();
  EXPECT_EQ(input.typed_text(), "d") << "both erases took back what the frame typed";
  EXPECT_EQ(input.text_erases(), 0);
  EXPECT_TRUE(input.navigation_presses().empty());
  EXPECT_EQ(input.steering(), 0) << "a release still lets go";

  // Both keys arrive in one frame, and the first decides how the entry ends: Escape puts the old
  // text back and the Return after it does not change that.
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  Frame();
  EXPECT_EQ(input.text_end(), Input::TextEnd::kPutBack);
  EXPECT_TRUE(input.navigation_presses().empty());
  EXPECT_FALSE(sdl.keys().back);

  // Text entry over: the same keys navigate and steer again, and text is not taken.
  input.SetTextEntry(false);
  Send(typed);
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  EXPECT_TRUE(sdl.keys().back);
  Frame();
  EXPECT_EQ(input.typed_text(), "");
  ASSERT_EQ(input.navigation_presses().size(), 1u);
  EXPECT_EQ(input.navigation_presses()[0], NavigationKey::kBack);
}

// Turns within a frame are summed, here (0, -1) + (1, -2) = (1, -3), and the next frame starts
// from zero. SDL marks reversed scrolling as flipped, and its sign is turned back, so 1 becomes
// -1.
TEST_F(SdlInputFixture, WheelTurnsAddUpForOneFrameWithFlippedScrollingTurnedBack) {
  const auto wheel = [](int x, int y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
  };
  Send(wheel(0, -1, SDL_MOUSEWHEEL_NORMAL));
  Send(wheel(1, -2, SDL_MOUSEWHEEL_NORMAL));
  Frame();
  EXPECT_EQ(input.scroll(), (Vec2{1, -3}));
  Frame();
  EXPECT_EQ(input.scroll(), (Vec2{0, 0}));
  Send(wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED));
  Frame();
  EXPECT_EQ(input.scroll(), (Vec2{0, -1}));
}

}  // namespace
}  // namespace engine
