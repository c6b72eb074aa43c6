// Turns the sampled pointer into enter, leave, down, up and click events on interface elements:
// the topmost element under the pointer that takes presses receives them (or its nearest parent
// with a handler). A click is a down and an up on the same element.
//
// Keyboards and gamepads work the focused control. The focus lives in the frontmost window (the
// canvas's child holding the frontmost control that would take a press, or the canvas itself for
// controls that stand loose on it, as a menu's buttons do): arrows move it to the
// nearest control that way, Next and Previous (Tab) through the window's controls in tree order,
// Submit presses it, Back presses the window's BackControl. A control that is a
// NavigationHandler takes the keys it wants first. The ring around the focus shows once a key
// moves it and hides when the pointer is used. A window with a single control has nothing to
// move between: the arrows leave it alone (a run's steering keys stay steering keys).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class Object;

class UiEvents {
 public:
  enum class Kind { kEnter, kLeave, kDown, kUp, kClick };

  void Add(Canvas& canvas) { canvases_.push_back(&canvas); }
  void Remove(Canvas& canvas);

  // Once a frame, after the input sample: pointer events, then the frame's navigation keys.
  void Process(const Input& input);
  // Delivers one event to an element directly, as the input system would.
  static void Deliver(Object& element, Kind kind, Vec2 position);
  static bool ParseKind(std::string_view name, Kind& out);

  // The topmost element under `screen_point` that takes presses, or null.
  Object* HitTest(Vec2 screen_point) const;

  // The control a key press works, in the frontmost window: the focus, else the control under
  // the pointer, else the window's first control, which is where a window puts its main action.
  // A control is an element that takes presses and handles them itself. Null if there is none.
  Object* FocusedControl() const;
  // Clicks FocusedControl() as a pointer would (down, up, click at its centre); false when there
  // is none.
  bool PressFocused();
  // Clicks `control` as a pointer would: down, up and click at its centre. True.
  static bool Press(Object& control);
  // One navigation key, as Process handles it. False when nothing took it: no control to move
  // to or press, or no BackControl in the front window for kBack.
  bool Navigate(NavigationKey key);
  // The control to draw the focus ring around, or null while the ring is hidden.
  Object* FocusRing() const;
  // A Back press in the last Process that no window took; the application's own back action
  // (pause, quit) is due.
  bool back_unanswered() const { return back_unanswered_; }

 private:
  struct InCanvas {
    Object* object = nullptr;
    const Canvas* canvas = nullptr;
  };
  // What `find(canvas)` returns in the frontmost active canvas that returns anything: a higher
  // sort order is on top, and among equals the later canvas.
  template <class Find>
  InCanvas InFrontmostCanvas(Find find) const;
  void ProcessPointer(const Input& input);
  // The frontmost window, or null when no canvas holds a control.
  Object* FrontWindow() const;
  // The window's controls in tree order, into window_controls_.
  void CollectControls(Object& window);
  bool MoveFocus(NavigationKey key);
  // Focuses `control` and remembers it as its window's focus, for when the window is in front
  // again after one opened over it has closed.
  void SetFocus(Object& control);

  std::vector<Canvas*> canvases_;
  Ref<Object> hovered_;
  Ref<Object> pressed_;
  Ref<Object> focused_;
  struct WindowFocus {
    Ref<Object> window, control;
    Vec2 centre;  // screen pixels, where the control was when it was focused
  };
  std::vector<WindowFocus> remembered_;
  bool ring_shown_ = false;
  bool back_unanswered_ = false;
  Vec2 last_pointer_;
  std::vector<Object*> window_controls_;  // scratch for MoveFocus, kept for its capacity
};

}  // namespace engine
