// Pointer, touch, key-navigation and steering input as sampled at the start of a frame. Positions
// are screen pixels, x to the right and y up from the bottom edge. Steering is a deflection from
// keys or a gamepad, -1 (full left) to 1 (full right), handed over as the value the game steers by
// rather than as a position on a screen of some shape. The platform queues what happened since
// the last frame; Sample() turns it into this frame's state. While the game takes text (a text
// field is being edited) the platform hands the keyboard over as typed text and edits instead of
// navigation and steering.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

// What a keyboard or a gamepad asks of the interface: move the focus, press the focused control,
// or go back (Esc, a pad's B).
enum class NavigationKey { kUp, kDown, kLeft, kRight, kNext, kPrevious, kSubmit, kBack };
// "up", "down", "left", "right", "next", "previous", "submit", "back"; false for anything else.
bool ParseNavigationKey(std::string_view name, NavigationKey& out);

struct Touch {
  int finger_id = 0;
  TouchPhase phase = TouchPhase::kBegan;
  Vec2 position;
};

class Input {
 public:
  static constexpr int kMaxTouches = 16;
  static constexpr int kMaxNavigationPresses = 8;
  static constexpr int kMaxTypedBytes = 64;
  enum class TextEnd { kNone, kKeep, kPutBack };

  // Game side, heard by the platform at once: whether keys are text from now on.
  void SetTextEntry(bool on) { text_entry_ = on; }
  bool text_entry() const { return text_entry_; }

  // Platform side: events since the last sample.
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);
  // A touch in a given phase this frame; a touch that is not reported again stays where it was
  // (stationary) until it ends. Touches beyond kMaxTouches are dropped.
  void TouchEvent(int finger_id, TouchPhase phase, Vec2 position);
  // A navigation key pressed; presses beyond kMaxNavigationPresses in one frame are dropped.
  void NavigationPress(NavigationKey key);
  // The deflection the keys or the gamepad hold from now on, clamped to [-1, 1]; 0 lets go.
  void SetSteering(float deflection);
  // A mouse wheel or a touchpad turned, in notches: y positive away from the player (up), x
  // positive to the right. Turns between two samples add up.
  void Scroll(Vec2 notches);
  // Text typed (UTF-8) while text entry is on. What would pass kMaxTypedBytes in one frame is
  // dropped whole, so no character is ever cut.
  void TypeText(std::string_view utf8);
  // Backspace while text entry is on: erases the last character.
  void EraseText();
  // Enter (keep) or Esc (put back) while text entry is on.
  void EndTextEntry(bool keep);

  void Sample();
  // A mouse can hover without pressing; a touch screen cannot.
  void SetHoverCapable(bool hover) { hover_capable_ = hover; }
  bool hover_capable() const { return hover_capable_; }

  // Game side.
  bool pointer_went_down() const { return went_down_; }
  bool pointer_held() const { return held_; }
  bool pointer_went_up() const { return went_up_; }
  Vec2 pointer_position() const { return position_; }
  int touch_count() const { return touch_count_; }
  const Touch& touch(int index) const { return touches_[index]; }
  // This frame's wheel turn, in notches (see Scroll).
  Vec2 scroll() const { return scroll_; }
  // This frame's navigation presses, in the order they were made.
  std::span<const NavigationKey> navigation_presses() const {
    return {navigation_.data(), static_cast<std::size_t>(navigation_count_)};
  }
  // This frame's deflection from keys or a gamepad; 0 when none is held.
  float steering() const { return steering_; }
  // This frame's typed text, erased characters (applied before the text) and end of the entry.
  std::string_view typed_text() const {
    return {typed_.data(), static_cast<std::size_t>(typed_count_)};
  }
  int text_erases() const { return erases_; }
  TextEnd text_end() const { return text_end_; }

 private:
  struct PendingPointer {
    bool down = false, up = false, moved = false;
    Vec2 position;
  };
  PendingPointer pending_;
  bool held_ = false, went_down_ = false, went_up_ = false;
  bool hover_capable_ = false;
  Vec2 position_;

  float steering_ = 0;
  float pending_steering_ = 0;
  float tapped_steering_ = 0;  // the last deflection held since the last sample

  std::array<Touch, kMaxTouches> touches_{};
  int touch_count_ = 0;
  std::array<Touch, kMaxTouches> pending_touches_{};
  int pending_touch_count_ = 0;

  Vec2 scroll_, pending_scroll_;

  std::array<NavigationKey, kMaxNavigationPresses> navigation_{};
  int navigation_count_ = 0;
  std::array<NavigationKey, kMaxNavigationPresses> pending_navigation_{};
  int pending_navigation_count_ = 0;

  bool text_entry_ = false;
  std::array<char, kMaxTypedBytes> typed_{}, pending_typed_{};
  int typed_count_ = 0, pending_typed_count_ = 0;
  int erases_ = 0, pending_erases_ = 0;
  TextEnd text_end_ = TextEnd::kNone, pending_text_end_ = TextEnd::kNone;
};

}  // namespace engine
