// Pointer and touch input as sampled at the start of a frame. Positions are screen pixels, x to
// the right and y up from the bottom edge. The platform queues what happened since the last frame;
// Sample() turns it into this frame's state.
#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

struct Touch {
  int finger_id = 0;
  TouchPhase phase = TouchPhase::kBegan;
  Vec2 position;
};

class Input {
 public:
  static constexpr int kMaxTouches = 16;

  // Platform side: events since the last sample.
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);
  // A touch in a given phase this frame; a touch that is not reported again stays where it was
  // (stationary) until it ends. Touches beyond kMaxTouches are dropped.
  void TouchEvent(int finger_id, TouchPhase phase, Vec2 position);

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

 private:
  struct PendingPointer {
    bool down = false, up = false, moved = false;
    Vec2 position;
  };
  PendingPointer pending_;
  bool held_ = false, went_down_ = false, went_up_ = false;
  bool hover_capable_ = false;
  Vec2 position_;

  std::array<Touch, kMaxTouches> touches_{};
  int touch_count_ = 0;
  std::array<Touch, kMaxTouches> pending_touches_{};
  int pending_touch_count_ = 0;
};

}  // namespace engine
