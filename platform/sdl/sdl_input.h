// SDL events turned into engine::Input: the mouse as the pointer, fingers as touches, and
// steering for people at a desk, where the arrow keys, A/D and a gamepad's d-pad give full lock
// to one side and its stick a deflection of its own. Arrows, Tab, Enter, Esc, the d-pad, the left
// stick and the pad's A, B and Start are also the interface's navigation keys. Also the frame's
// key flags and the window's pause state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/input.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct _SDL_GameController;

namespace platform::sdl {

// Presses seen since the last BeginFrame().
struct KeyFlags {
  bool back = false;             // Esc, a gamepad's B or Start: back or pause
  bool submit = false;           // Enter or Space (not Alt+Enter), a gamepad's A
  bool developer_tools = false;  // F1: the developer's tools on or off, where the build has them
};

// The window in event units and the drawable in pixels; they differ on high-density displays.
struct PointerSpace {
  int window_width = 1, window_height = 1;
  int pixel_width = 1, pixel_height = 1;
};

class SdlInput {
 public:
  // Past this share of its travel a stick steers; inside it, worn sticks drift.
  static constexpr float kStickDeadZone = 0.35f;

  explicit SdlInput(engine::Input& input);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Starts SDL's game controller support so plugged-in pads are opened as their events arrive.
  // False when it is not to be had; keys and mouse work regardless.
  bool EnableGamepads();
  // The pads open now, in the order they were plugged in.
  const std::vector<_SDL_GameController*>& pads() const { return pads_; }

  // Whether keys, the d-pad and the stick steer: only a run steers; elsewhere they only navigate.
  void SetSteering(bool steering);

  // Per frame: BeginFrame, HandleEvent for each event, then EndEvents, then World::Step.
  void BeginFrame();
  void SetPointerSpace(const PointerSpace& space);
  void HandleEvent(const SDL_Event& event);
  void EndEvents();

  const KeyFlags& keys() const { return keys_; }
  // The app is in the background: the window minimised or hidden, until it is restored or
  // shown again.
  bool paused() const { return hidden_; }
  // The background pause ended during this frame's events: restart the frame clock.
  bool resumed() const { return resumed_; }
  // Focus went to another window during this frame's events while this one stays in view: the
  // game goes on being drawn, and a run opens its pause window for the player to come back to.
  bool focus_lost() const { return focus_lost_; }
  // Without focus or in the background, keys, buttons and fingers are let go and new presses
  // are not taken (their releases would arrive in another window).
  bool ignoring_input() const { return hidden_ || unfocused_; }
  bool quit_requested() const { return quit_requested_; }

 private:
  enum class Steer { kNone, kLeft, kRight };
  enum class FingerState : std::uint8_t { kFree, kDown, kLifted };
  void SetPauseFlags(bool hidden, bool unfocused);
  engine::Vec2 MousePosition(int x, int y) const;
  // -1 to 1: the last steering key pressed, else the d-pad, else the stick.
  float CurrentSteering() const;
  void UpdateSteering();
  void ReleaseEverything();
  // Opens the pad at SDL's device index unless it is open already.
  void OpenPad(int device_index);
  void NavigationKeyDown(const SDL_KeyboardEvent& key);
  // A key pressed while the game takes text: Backspace erases, Enter keeps, Esc puts back.
  void TextKeyDown(const SDL_KeyboardEvent& key);
  void PadNavigation(std::uint8_t button);
  // A stick axis moving from `was` to `now` (-1 to 1).
  void StickNavigation(float was, float now, engine::NavigationKey negative,
                       engine::NavigationKey positive);
  int TouchSlot(std::int64_t sdl_finger, bool allocate);

  engine::Input* input_;
  PointerSpace space_;
  KeyFlags keys_;
  bool hidden_ = false, unfocused_ = false, resumed_ = false, focus_lost_ = false;
  bool quit_requested_ = false;

  bool mouse_held_ = false;
  engine::Vec2 input_pointer_position_;
  // Of the steering keys held, the most recently pressed one wins.
  Steer key_steer_ = Steer::kNone;
  bool steering_ = true;
  bool left_key_held_ = false, right_key_held_ = false;
  bool pad_left_held_ = false, pad_right_held_ = false;
  float stick_x_ = 0;  // -1 to 1
  float stick_y_ = 0;  // -1 (up) to 1

  // SDL finger ids are arbitrary 64-bit values; the game sees small ids reused as fingers lift.
  std::array<std::int64_t, engine::Input::kMaxTouches> fingers_{};
  std::array<FingerState, engine::Input::kMaxTouches> finger_state_{};
  std::array<engine::Vec2, engine::Input::kMaxTouches> finger_position_{};

  bool gamepads_enabled_ = false;
  std::vector<_SDL_GameController*> pads_;
};

}  // namespace platform::sdl
