/*
 * Turns browser events into the engine's pointer, touch, navigation and text input. The callbacks
 * get the object back from their user pointer and forward to its On methods, which act at once,
 * inside the event. The mouse, one finger and the steering keys share a single engine pointer:
 * mouse_held_, pointer_finger_ and synthetic_held_ tell who holds it, and pointer_position_ where
 * it was last put. UpdateSteering gives it to the keys when neither of the others has it, and
 * hiding the page releases everything. BeginFrame and EndFrame must bracket each frame.
 */
#include "platform/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "engine/ui/text_field.h"
#include "platform/web/web_canvas.h"

namespace platform::web {
namespace {

// The user pointer is the `this` given at registration, so the object must stay where it is until
// its destructor takes the callbacks off.
WebInput& Self(void* user) {
  return *static_cast<WebInput*>(user);
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* event, void* user) {
  return Self(user).OnMouse(type, *event);
}

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* event, void* user) {
  return Self(user).OnTouch(type, *event);
}

EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* event, void* user) {
  return Self(user).OnKey(type, *event);
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  Self(user).OnVisibility(event->hidden != 0);
  return false;
}

// html5.h has no pagehide, which a page closed or sent away on a phone fires, maybe without a
// visibility change before it. One input at a time listens.
WebInput* page_hide_listener = nullptr;

// clang-format off
EM_JS(void, starbore_listen_for_page_hide, (), {
  addEventListener("pagehide", () => Module["_starbore_page_hide"]());
});
// clang-format on

bool Is(const char* a, const char* b) {
  return std::strcmp(a, b) == 0;
}

}  // namespace

// The page's listener is not removed with the input, so this may run when none is alive; the null
// check covers that.
extern "C" EMSCRIPTEN_KEEPALIVE void starbore_page_hide() {
  if (page_hide_listener)
    page_hide_listener->OnVisibility(true);
}

WebInput::WebInput(engine::Input& input, const WebCanvas& canvas, const char* selector)
    : input_(&input), canvas_(&canvas), selector_(selector) {
  // Zero is a valid touch identifier, so free slots need -1 rather than zeroed memory.
  fingers_.fill(-1);
  // Hover stays off until a left press or a move shows there is a mouse; a touch turns it off
  // again.
  input_->SetHoverCapable(false);
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  // A press starts on the canvas; a release or a move may come from anywhere on the page.
  emscripten_set_mousedown_callback(selector_, this, true, MouseCallback);
  emscripten_set_mouseup_callback(window, this, true, MouseCallback);
  emscripten_set_mousemove_callback(window, this, true, MouseCallback);
  emscripten_set_touchstart_callback(selector_, this, true, TouchCallback);
  emscripten_set_touchmove_callback(selector_, this, true, TouchCallback);
  emscripten_set_touchend_callback(selector_, this, true, TouchCallback);
  emscripten_set_touchcancel_callback(selector_, this, true, TouchCallback);
  emscripten_set_keydown_callback(window, this, true, KeyCallback);
  emscripten_set_keyup_callback(window, this, true, KeyCallback);
  emscripten_set_visibilitychange_callback(this, true, VisibilityCallback);
  // The callback reports only changes, so a page opened in a background tab has to be asked here.
  // A failed query counts as visible.
  hidden_ = [] {
    EmscriptenVisibilityChangeEvent status;
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
  }();
  if (!page_hide_listener)
    starbore_listen_for_page_hide();
  page_hide_listener = this;
}

WebInput::~WebInput() {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  // A null callback removes the listener; left in place, it would call into a destroyed object.
  emscripten_set_mousedown_callback(selector_, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(window, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(window, nullptr, true, nullptr);
  emscripten_set_touchstart_callback(selector_, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(selector_, nullptr, true, nullptr);
  emscripten_set_touchend_callback(selector_, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(selector_, nullptr, true, nullptr);
  emscripten_set_keydown_callback(window, nullptr, true, nullptr);
  emscripten_set_keyup_callback(window, nullptr, true, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
  // A newer input may have taken the place already; it must keep it.
  if (page_hide_listener == this)
    page_hide_listener = nullptr;
}

void WebInput::BeginFrame() {
  // Steering is worked out again each frame because its position depends on the canvas size: a
  // held Left sits at x 100 on a 1000-pixel width and moves to 80 when that shrinks to 800.
  UpdateSteering();
}

void WebInput::EndFrame() {
  // Events arrive between frames, so a resume noted there stays visible through the whole next
  // frame.
  resumed_ = false;
}

engine::Vec2 WebInput::ToPixels(double client_x, double client_y) const {
  // The canvas fills the page from its top-left corner; the engine counts rows up from the
  // bottom.
  const double ratio = canvas_->pixel_ratio();
  // At ratio 2 on a buffer 1600 high, client point (100, 50) becomes x 200, y 1600 - 1 - 100 =
  // 1499.
  return {static_cast<float>(client_x * ratio),
          static_cast<float>(canvas_->height() - 1 - client_y * ratio)};
}

void WebInput::UpdateSteering() {
  // At most one of mouse, finger and keys holds the pointer. Keys pressed meanwhile are remembered
  // in key_steer_ and take over later: at once after a mouse release, at the next BeginFrame or
  // key event after a finger lifts.
  if (mouse_held_ || pointer_finger_ >= 0)
    return;
  if (key_steer_ == Steer::kNone) {
    if (synthetic_held_) {
      input_->PointerUp(pointer_position_);
      synthetic_held_ = false;
    }
    return;
  }
  const float share = key_steer_ == Steer::kLeft ? kLeftSteerX : kRightSteerX;
  const engine::Vec2 position{share * static_cast<float>(canvas_->width()),
                              0.5f * static_cast<float>(canvas_->height())};
  if (!synthetic_held_) {
    input_->PointerDown(position);
    synthetic_held_ = true;
  } else if (!(position == pointer_position_)) {
    // Reached when the steering side or the canvas size changed; the pointer slides there without
    // a release.
    input_->PointerMove(position);
  }
  pointer_position_ = position;
}

void WebInput::ReleaseEverything() {
  // Releases that happen while the tab is hidden never reach the page.
  left_key_held_ = right_key_held_ = false;
  // Must be cleared before the UpdateSteering call below, which then lifts a pointer held by the
  // keys instead of pressing it again.
  key_steer_ = Steer::kNone;
  if (mouse_held_) {
    mouse_held_ = false;
    input_->PointerUp(pointer_position_);
  }
  if (pointer_finger_ >= 0) {
    pointer_finger_ = -1;
    input_->PointerUp(pointer_position_);
  }
  UpdateSteering();
  for (int slot = 0; slot < engine::Input::kMaxTouches; ++slot) {
    if (fingers_[slot] >= 0) {
      // Canceled rather than ended, since no finger was seen to lift. Later events for these
      // fingers find no slot and are ignored.
      input_->TouchEvent(slot, engine::TouchPhase::kCanceled, finger_positions_[slot]);
      fingers_[slot] = -1;
    }
  }
}

void WebInput::OnVisibility(bool hidden) {
  // Only a change of state acts here, so a pagehide after a visibility change does not release
  // twice.
  if (hidden && !hidden_) {
    ReleaseEverything();
    hidden_ = true;
  } else if (!hidden && hidden_) {
    hidden_ = false;
    resumed_ = true;
  }
  // Comes after the releases, so the handler finds nothing held and paused() already true.
  if (hidden && on_hidden_)
    on_hidden_(on_hidden_context_);
}

bool WebInput::OnMouse(int type, const EmscriptenMouseEvent& event) {
  if (hidden_)
    return false;
  const engine::Vec2 position = ToPixels(event.clientX, event.clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Only the main button works the pointer, and not while a finger has it.
      if (event.button != 0 || mouse_held_ || pointer_finger_ >= 0)
        return false;
      input_->SetHoverCapable(true);
      mouse_held_ = true;
      pointer_position_ = position;
      // A steering pointer already held hands over to the mouse without a release between.
      if (synthetic_held_) {
        synthetic_held_ = false;
        input_->PointerMove(position);
      } else {
        input_->PointerDown(position);
      }
      return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      // A release whose press did not start on the canvas is not ours.
      if (event.button != 0 || !mouse_held_)
        return false;
      mouse_held_ = false;
      pointer_position_ = position;
      input_->PointerUp(position);
      // A steering key still held presses the pointer again at its own side.
      UpdateSteering();
      return false;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      // A stray mouse move must not drag the pointer away from the keys or the finger holding it.
      if (synthetic_held_ || pointer_finger_ >= 0)
        return false;
      input_->SetHoverCapable(true);
      pointer_position_ = position;
      input_->PointerMove(position);
      return false;
    default:
      return false;
  }
}

// Finds the slot a finger already has, or with `allocate` takes the lowest free one. Gives -1 for
// an unknown finger or when all slots are taken; a finger turned away at its start is thus ignored
// until it lifts.
int WebInput::TouchSlot(int identifier, bool allocate) {
  for (int slot = 0; slot < engine::Input::kMaxTouches; ++slot) {
    if (fingers_[slot] == identifier)
      return slot;
  }
  if (!allocate)
    return -1;
  for (int slot = 0; slot < engine::Input::kMaxTouches; ++slot) {
    if (fingers_[slot] < 0) {
      fingers_[slot] = identifier;
      return slot;
    }
  }
  return -1;
}

bool WebInput::OnTouch(int type, const EmscriptenTouchEvent& event) {
  if (hidden_)
    return true;
  input_->SetHoverCapable(false);
  const bool began = type == EMSCRIPTEN_EVENT_TOUCHSTART;
  const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& point = event.touches[i];
    // The list also holds fingers that are merely still down; only changed ones belong to this
    // event.
    if (!point.isChanged)
      continue;
    const int identifier = static_cast<int>(point.identifier);
    const int slot = TouchSlot(identifier, began);
    if (slot < 0)
      continue;
    const engine::Vec2 position = ToPixels(point.clientX, point.clientY);
    finger_positions_[slot] = position;
    engine::TouchPhase phase = began ? engine::TouchPhase::kBegan : engine::TouchPhase::kMoved;
    if (ended) {
      phase = type == EMSCRIPTEN_EVENT_TOUCHEND ? engine::TouchPhase::kEnded
                                                : engine::TouchPhase::kCanceled;
      // Frees the slot for the next touch; the local `slot` still names this finger in the call
      // below.
      fingers_[slot] = -1;
    }
    input_->TouchEvent(slot, phase, position);

    // The first finger down works the pointer until it lifts, unless the mouse or the keys
    // already do.
    if (began && pointer_finger_ < 0 && !mouse_held_ && !synthetic_held_) {
      pointer_finger_ = identifier;
      pointer_position_ = position;
      input_->PointerDown(position);
    } else if (identifier == pointer_finger_) {
      pointer_position_ = position;
      if (ended) {
        // Other fingers still down do not inherit the pointer; it waits for a new touch, the mouse
        // or the keys.
        pointer_finger_ = -1;
        input_->PointerUp(position);
      } else {
        input_->PointerMove(position);
      }
    }
  }
  // No scrolling, zooming or mouse events made up from the touch.
  return true;
}

void WebInput::NavigationKeyDown(const EmscriptenKeyboardEvent& event) {
  const char* code = event.code;
  // Held arrows and Tab repeat, as they do in any list; a held Enter or Esc does not.
  if (Is(code, "ArrowUp"))
    input_->NavigationPress(engine::NavigationKey::kUp);
  else if (Is(code, "ArrowDown"))
    input_->NavigationPress(engine::NavigationKey::kDown);
  else if (Is(code, "ArrowLeft"))
    input_->NavigationPress(engine::NavigationKey::kLeft);
  else if (Is(code, "ArrowRight"))
    input_->NavigationPress(engine::NavigationKey::kRight);
  else if (Is(code, "Tab"))
    input_->NavigationPress(event.shiftKey ? engine::NavigationKey::kPrevious
                                           : engine::NavigationKey::kNext);
  else if (event.repeat)
    return;
  else if (Is(code, "Escape"))
    input_->NavigationPress(engine::NavigationKey::kBack);
  else if (!event.altKey && (Is(code, "Space") || Is(code, "Enter") || Is(code, "NumpadEnter")))
    input_->NavigationPress(engine::NavigationKey::kSubmit);
}

bool WebInput::OnKey(int type, const EmscriptenKeyboardEvent& event) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // Codes name a key by its place on the board, so steering works the same on any letter layout.
  const char* code = event.code;
  // While the game takes text, a pressed key is a letter or an edit; releases still let go of
  // what was held before. Shortcuts stay the browser's.
  if (down && input_->text_entry()) {
    if (hidden_)
      return false;
    if (Is(code, "Backspace")) {
      input_->EraseText();
    } else if (Is(code, "Enter") || Is(code, "NumpadEnter") || Is(code, "Escape")) {
      // Enter passes true and Esc false. Repeats are used up without effect, so an Enter still
      // held from before the entry began cannot end it.
      if (!event.repeat)
        input_->EndTextEntry(!Is(code, "Escape"));
    } else if (!event.ctrlKey && !event.metaKey && !event.altKey &&
               engine::CountCharacters(event.key) == 1) {
      // Named keys such as Shift or F5 are longer than one character and go to the browser.
      input_->TypeText(event.key);
    } else {
      return false;
    }
    // Leaving here keeps a typed A or D from steering and a typed Space from pressing a control.
    return true;
  }
  // The browser's own keys (reload, zoom, developer tools) keep working.
  const bool used = Is(code, "ArrowUp") || Is(code, "ArrowDown") || Is(code, "ArrowLeft") ||
                    Is(code, "ArrowRight") || Is(code, "KeyA") || Is(code, "KeyD") ||
                    Is(code, "Tab") || Is(code, "Escape") || Is(code, "Space") ||
                    Is(code, "Enter") || Is(code, "NumpadEnter");
  if (down && !hidden_)
    NavigationKeyDown(event);
  if (Is(code, "ArrowLeft") || Is(code, "KeyA")) {
    left_key_held_ = down;
    if (down)
      key_steer_ = Steer::kLeft;
  } else if (Is(code, "ArrowRight") || Is(code, "KeyD")) {
    right_key_held_ = down;
    if (down)
      key_steer_ = Steer::kRight;
  }
  if (!down) {
    // The last key pressed wins, and letting it go falls back to the other. Left held, then Right
    // pressed, steers right; Right up steers left again; Left up then gives none.
    if (key_steer_ == Steer::kLeft && !left_key_held_)
      key_steer_ = right_key_held_ ? Steer::kRight : Steer::kNone;
    if (key_steer_ == Steer::kRight && !right_key_held_)
      key_steer_ = left_key_held_ ? Steer::kLeft : Steer::kNone;
  }
  if (!hidden_)
    UpdateSteering();
  // Used keys lose their default action, so Tab does not move the browser's focus and Space does
  // not scroll the page.
  return used;
}

}  // namespace platform::web
