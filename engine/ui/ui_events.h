// Turns the sampled pointer into enter, leave, down, up and click events on interface elements:
// the topmost element under the pointer that takes presses receives them (or its nearest parent
// with a handler). A click is a down and an up on the same element. Keyboards and pads press the
// focused control instead.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class Input;
class Object;

class UiEvents {
 public:
  enum class Kind { kEnter, kLeave, kDown, kUp, kClick };

  void Add(Canvas& canvas) { canvases_.push_back(&canvas); }
  void Remove(Canvas& canvas);

  // Once a frame, after the input sample.
  void Process(const Input& input);
  // Delivers one event to an element directly, as the input system would.
  static void Deliver(Object& element, Kind kind, Vec2 position);
  static bool ParseKind(std::string_view name, Kind& out);

  // The topmost element under `screen_point` that takes presses, or null.
  Object* HitTest(Vec2 screen_point) const;

  // The control a key press works: the one under the pointer; else, in the frontmost window (the
  // canvas's child holding the frontmost control that would take a press), its first control,
  // which is where a window puts its main action. A control is an element that takes presses
  // and handles them itself. Null if there is none.
  Object* FocusedControl() const;
  // Clicks FocusedControl() as a pointer would (down, up, click at its centre); false when there
  // is none.
  bool PressFocused();

 private:
  struct InCanvas {
    Object* object = nullptr;
    const Canvas* canvas = nullptr;
  };
  // What `find(canvas)` returns in the frontmost active canvas that returns anything: a higher
  // sort order is on top, and among equals the later canvas.
  template <class Find>
  InCanvas InFrontmostCanvas(Find find) const;

  std::vector<Canvas*> canvases_;
  Ref<Object> hovered_;
  Ref<Object> pressed_;
};

}  // namespace engine
