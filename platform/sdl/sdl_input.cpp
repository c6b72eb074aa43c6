#include "platform/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {

SdlInput::SdlInput(engine::Input& input) : input_(&input) {}

SdlInput::~SdlInput() {
  // Pads must be closed while the controller subsystem is still running.
  for (SDL_GameController* pad : pads_)
    SDL_GameControllerClose(pad);
  if (gamepads_enabled_)
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::EnableGamepads() {
  if (gamepads_enabled_)
    return true;
  gamepads_enabled_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Pads plugged in already are opened now, so the first frames can rumble on them; their
  // "added" events follow and find them open.
  for (int i = 0; gamepads_enabled_ && i < SDL_NumJoysticks(); ++i)
    OpenPad(i);
  return gamepads_enabled_;
}

void SdlInput::OpenPad(int device_index) {
  if (!SDL_IsGameController(device_index))
    return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  for (SDL_GameController* pad : pads_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
      return;
  }
  if (SDL_GameController* pad = SDL_GameControllerOpen(device_index))
    pads_.push_back(pad);
}

void SdlInput::BeginFrame() {
  keys_ = {};
  resumed_ = false;
  focus_lost_ = false;
  // Slots of fingers that lifted last frame are free again only now: reused within the frame,
  // the engine would merge the lift into the new finger's touch and never see it end.
  for (int i = 0; i < engine::Input::kMaxTouches; ++i) {
    if (finger_state_[i] == FingerState::kLifted)
      finger_state_[i] = FingerState::kFree;
  }
}

void SdlInput::SetPointerSpace(const PointerSpace& space) {
  // MousePosition divides by the window size, so a zero reported size is raised to 1.
  space_.window_width = std::max(1, space.window_width);
  space_.window_height = std::max(1, space.window_height);
  space_.pixel_width = std::max(1, space.pixel_width);
  space_.pixel_height = std::max(1, space.pixel_height);
}

engine::Vec2 SdlInput::MousePosition(int x, int y) const {
  float sx = static_cast<float>(space_.pixel_width) / static_cast<float>(space_.window_width);
  float sy = static_cast<float>(space_.pixel_height) / static_cast<float>(space_.window_height);
  // Event rows count down from the top; the engine's count up from the bottom.
  return {static_cast<float>(x) * sx,
          static_cast<float>(space_.pixel_height - 1) - static_cast<float>(y) * sy};
}

float SdlInput::CurrentSteering() const {
  if (!steering_)
    return 0;
  if (key_steer_ != Steer::kNone)
    return key_steer_ == Steer::kLeft ? -1.0f : 1.0f;
  if (pad_left_held_ != pad_right_held_)
    return pad_left_held_ ? -1.0f : 1.0f;
  const float travel = std::abs(stick_x_);
  if (travel < kStickDeadZone)
    return 0;
  // Past the dead zone the rest of the stick's travel spans the whole range of the steering.
  const float share = std::min(1.0f, (travel - kStickDeadZone) / (1.0f - kStickDeadZone));
  return stick_x_ < 0 ? -share : share;
}

void SdlInput::SetSteering(bool steering) {
  if (steering == steering_)
    return;
  steering_ = steering;
  if (!paused())
    UpdateSteering();
}

void SdlInput::UpdateSteering() {
  input_->SetSteering(CurrentSteering());
}

void SdlInput::ReleaseEverything() {
  // Key and button releases that happen while another window has focus never arrive here.
  left_key_held_ = right_key_held_ = false;
  key_steer_ = Steer::kNone;
  pad_left_held_ = pad_right_held_ = false;
  stick_x_ = stick_y_ = 0;
  if (mouse_held_) {
    mouse_held_ = false;
    input_->PointerUp(input_pointer_position_);
  }
  UpdateSteering();
  for (int i = 0; i < engine::Input::kMaxTouches; ++i) {
    if (finger_state_[i] == FingerState::kDown) {
      input_->TouchEvent(i, engine::TouchPhase::kCanceled, finger_position_[i]);
      finger_state_[i] = FingerState::kLifted;
    }
  }
}

void SdlInput::SetPauseFlags(bool hidden, bool unfocused) {
  const bool was_paused = paused();
  const bool was_ignoring = ignoring_input();
  if (unfocused && !unfocused_ && !hidden)
    focus_lost_ = true;
  hidden_ = hidden;
  unfocused_ = unfocused;
  if (!was_ignoring && ignoring_input())
    ReleaseEverything();
  if (was_paused && !paused())
    resumed_ = true;
}

int SdlInput::TouchSlot(std::int64_t sdl_finger, bool allocate) {
  for (int i = 0; i < engine::Input::kMaxTouches; ++i) {
    if (finger_state_[i] == FingerState::kDown && fingers_[i] == sdl_finger)
      return i;
  }
  if (!allocate)
    return -1;
  for (int i = 0; i < engine::Input::kMaxTouches; ++i) {
    if (finger_state_[i] == FingerState::kFree) {
      finger_state_[i] = FingerState::kDown;
      fingers_[i] = sdl_finger;
      return i;
    }
  }
  return -1;
}

void SdlInput::TextKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  if (code == SDL_SCANCODE_BACKSPACE)
    input_->EraseText();
  else if (key.repeat)
    return;
  else if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)
    input_->EndTextEntry(true);
  else if (code == SDL_SCANCODE_ESCAPE)
    input_->EndTextEntry(false);
}

void SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_requested_ = true;
      break;

    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPauseFlags(hidden_, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPauseFlags(hidden_, false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetPauseFlags(true, unfocused_);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          SetPauseFlags(false, false);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          SetPauseFlags(false, unfocused_);
          break;
        default:
          break;
      }
      break;

    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || ignoring_input())
        break;
      input_pointer_position_ = MousePosition(event.button.x, event.button.y);
      if (mouse_held_)
        break;
      mouse_held_ = true;
      input_->PointerDown(input_pointer_position_);
      break;

    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !mouse_held_)
        break;
      mouse_held_ = false;
      input_pointer_position_ = MousePosition(event.button.x, event.button.y);
      input_->PointerUp(input_pointer_position_);
      break;

    case SDL_MOUSEMOTION:
      input_pointer_position_ = MousePosition(event.motion.x, event.motion.y);
      input_->PointerMove(input_pointer_position_);
      break;

    case SDL_MOUSEWHEEL: {
      if (paused())
        break;
      // Some systems report "natural" scrolling as flipped; the game wants the wheel's turn.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input_->Scroll(
          {flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      bool down = event.type == SDL_FINGERDOWN;
      int slot = TouchSlot(event.tfinger.fingerId, down || event.type == SDL_FINGERMOTION);
      if (slot < 0)
        break;
      engine::Vec2 position{event.tfinger.x * static_cast<float>(space_.pixel_width),
                            (1.0f - event.tfinger.y) * static_cast<float>(space_.pixel_height)};
      finger_position_[slot] = position;
      engine::TouchPhase phase = down ? engine::TouchPhase::kBegan : engine::TouchPhase::kMoved;
      if (event.type == SDL_FINGERUP) {
        phase = engine::TouchPhase::kEnded;
        finger_state_[slot] = FingerState::kLifted;
      }
      input_->TouchEvent(slot, phase, position);
      break;
    }

    case SDL_TEXTINPUT:
      if (input_->text_entry() && !ignoring_input())
        input_->TypeText(event.text.text);
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = event.type == SDL_KEYDOWN;
      SDL_Scancode code = event.key.keysym.scancode;
      // While the game takes text, a pressed key is a letter or an edit; releases still let go of
      // what was held before.
      if (down && input_->text_entry()) {
        if (!ignoring_input())
          TextKeyDown(event.key);
        break;
      }
      if (down && !ignoring_input())
        NavigationKeyDown(event.key);
      if (code == SDL_SCANCODE_LEFT || code == SDL_SCANCODE_A) {
        left_key_held_ = down;
        if (down)
          key_steer_ = Steer::kLeft;
      } else if (code == SDL_SCANCODE_RIGHT || code == SDL_SCANCODE_D) {
        right_key_held_ = down;
        if (down)
          key_steer_ = Steer::kRight;
      } else if (down && !event.key.repeat) {
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (code == SDL_SCANCODE_ESCAPE)
          keys_.back = true;
        else if (code == SDL_SCANCODE_SPACE ||
                 (!alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)))
          keys_.submit = true;
        else if (code == SDL_SCANCODE_F1)
          keys_.developer_tools = true;
      }
      if (!down) {
        if (key_steer_ == Steer::kLeft && !left_key_held_)
          key_steer_ = right_key_held_ ? Steer::kRight : Steer::kNone;
        if (key_steer_ == Steer::kRight && !right_key_held_)
          key_steer_ = left_key_held_ ? Steer::kLeft : Steer::kNone;
      }
      if (!ignoring_input())
        UpdateSteering();
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      if (gamepads_enabled_)
        OpenPad(event.cdevice.which);
      break;

    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          pad_left_held_ = pad_right_held_ = false;
          stick_x_ = stick_y_ = 0;
          UpdateSteering();
          break;
        }
      }
      break;

    case SDL_CONTROLLERAXISMOTION: {
      const float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        StickNavigation(stick_x_, value, engine::NavigationKey::kLeft,
                        engine::NavigationKey::kRight);
        stick_x_ = value;
        if (!ignoring_input())
          UpdateSteering();
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // Stick rows count down, as screen rows do.
        StickNavigation(stick_y_, value, engine::NavigationKey::kUp, engine::NavigationKey::kDown);
        stick_y_ = value;
      }
      break;
    }

    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (down && !ignoring_input())
        PadNavigation(event.cbutton.button);
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          pad_left_held_ = down;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          pad_right_held_ = down;
          break;
        case SDL_CONTROLLER_BUTTON_A:
          keys_.submit = keys_.submit || down;
          break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
          keys_.back = keys_.back || down;
          break;
        default:
          break;
      }
      if (!ignoring_input())
        UpdateSteering();
      break;
    }

    default:
      break;
  }
}

void SdlInput::NavigationKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  // Held arrows and Tab repeat, as they do in any list; a held Enter or Esc does not.
  switch (code) {
    case SDL_SCANCODE_UP:
      input_->NavigationPress(engine::NavigationKey::kUp);
      return;
    case SDL_SCANCODE_DOWN:
      input_->NavigationPress(engine::NavigationKey::kDown);
      return;
    case SDL_SCANCODE_LEFT:
      input_->NavigationPress(engine::NavigationKey::kLeft);
      return;
    case SDL_SCANCODE_RIGHT:
      input_->NavigationPress(engine::NavigationKey::kRight);
      return;
    case SDL_SCANCODE_TAB:
      input_->NavigationPress((key.keysym.mod & KMOD_SHIFT) != 0 ? engine::NavigationKey::kPrevious
                                                                 : engine::NavigationKey::kNext);
      return;
    default:
      break;
  }
  if (key.repeat)
    return;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (code == SDL_SCANCODE_ESCAPE)
    input_->NavigationPress(engine::NavigationKey::kBack);
  else if (code == SDL_SCANCODE_SPACE ||
           (!alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)))
    input_->NavigationPress(engine::NavigationKey::kSubmit);
}

void SdlInput::PadNavigation(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      input_->NavigationPress(engine::NavigationKey::kUp);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      input_->NavigationPress(engine::NavigationKey::kDown);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      input_->NavigationPress(engine::NavigationKey::kLeft);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      input_->NavigationPress(engine::NavigationKey::kRight);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      input_->NavigationPress(engine::NavigationKey::kSubmit);
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      input_->NavigationPress(engine::NavigationKey::kBack);
      break;
    default:
      break;
  }
}

void SdlInput::StickNavigation(float was, float now, engine::NavigationKey negative,
                               engine::NavigationKey positive) {
  // One press each time the stick is pushed past the dead zone, none while it is held there.
  if (ignoring_input())
    return;
  if (now <= -kStickDeadZone && was > -kStickDeadZone)
    input_->NavigationPress(negative);
  else if (now >= kStickDeadZone && was < kStickDeadZone)
    input_->NavigationPress(positive);
}

void SdlInput::EndEvents() {
  if (!ignoring_input())
    UpdateSteering();
}

}  // namespace platform::sdl
