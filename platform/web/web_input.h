// The browser's events turned into engine::Input: the mouse as the pointer, fingers as touches
// (the first finger down also moves the pointer, as a phone's does, so taps press controls),
// steering keys for people at a keyboard (Left/Right or A/D hold the pointer at the left or right
// of the screen), the keys that move the focus and press controls (arrows, Tab, Enter, Space,
// Esc), as the desktop has them, and the tab's visibility as the pause state.
#pragma once

#include <array>

#include "engine/core/input.h"

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;

namespace platform::web {

class WebCanvas;

class WebInput {
 public:
  // Where steering keys hold the pointer, as shares of the screen's width; at mid height.
  static constexpr float kLeftSteerX = 0.1f;
  static constexpr float kRightSteerX = 0.9f;

  // Listens on `selector`'s canvas and the window until destroyed.
  WebInput(engine::Input& input, const WebCanvas& canvas, const char* selector);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Before the frame's World::Step; the events since the last call are already queued, because
  // the browser delivers them between frames.
  void BeginFrame();
  // After the frame has read the flags.
  void EndFrame();

  // The tab is hidden (another tab, the phone locked, the browser minimised).
  bool paused() const { return hidden_; }
  // The tab came back since the last frame: restart the frame clock.
  bool resumed() const { return resumed_; }
  // Runs once each time the tab is hidden, inside the browser's event, while the page may still
  // save (a phone may end a hidden page without another word).
  void SetOnHidden(void (*on_hidden)(void* context), void* context) {
    on_hidden_ = on_hidden;
    on_hidden_context_ = context;
  }

  // Event entry points for the callbacks; true when the event is used up (no default action).
  bool OnMouse(int type, const EmscriptenMouseEvent& event);
  bool OnTouch(int type, const EmscriptenTouchEvent& event);
  bool OnKey(int type, const EmscriptenKeyboardEvent& event);
  void OnVisibility(bool hidden);

 private:
  enum class Steer { kNone, kLeft, kRight };
  engine::Vec2 ToPixels(double client_x, double client_y) const;
  void UpdateSteering();
  void NavigationKeyDown(const EmscriptenKeyboardEvent& event);
  void ReleaseEverything();
  int TouchSlot(int identifier, bool allocate);

  engine::Input* input_;
  const WebCanvas* canvas_;
  const char* selector_;
  bool hidden_ = false, resumed_ = false;
  void (*on_hidden_)(void*) = nullptr;
  void* on_hidden_context_ = nullptr;

  bool mouse_held_ = false;
  bool synthetic_held_ = false;
  engine::Vec2 pointer_position_;
  Steer key_steer_ = Steer::kNone;
  bool left_key_held_ = false, right_key_held_ = false;

  // The browser's touch identifiers mapped onto small finger ids; -1 is a free slot. The finger
  // that also works the pointer is `pointer_finger_`, or -1.
  std::array<int, engine::Input::kMaxTouches> fingers_;
  std::array<engine::Vec2, engine::Input::kMaxTouches> finger_positions_{};
  int pointer_finger_ = -1;
};

}  // namespace platform::web
