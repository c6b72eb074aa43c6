/*
 * Gathers input events as they arrive and turns them into one steady state per frame. The event
 * methods write only to pending fields; Sample moves these into the fields for the current frame
 * and clears what was used up, so the frame's state does not change between two samples. Presses,
 * touches and typed text wait for the next Sample, while the steering deflection stays in force
 * until it is set again.
 */
#include "engine/core/input.h"

#include <utility>

namespace engine {

// Names match exactly, case included; for an unknown name `out` is left untouched.
bool ParseNavigationKey(std::string_view name, NavigationKey& out) {
  static constexpr std::pair<std::string_view, NavigationKey> kNames[] = {
      {"up", NavigationKey::kUp},         {"down", NavigationKey::kDown},
      {"left", NavigationKey::kLeft},     {"right", NavigationKey::kRight},
      {"next", NavigationKey::kNext},     {"previous", NavigationKey::kPrevious},
      {"submit", NavigationKey::kSubmit}, {"back", NavigationKey::kBack}};
  for (const auto& [n, k] : kNames) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

void Input::PointerDown(Vec2 position) {
  pending_.down = true;
  pending_.position = position;
  pending_.moved = true;
}

void Input::PointerMove(Vec2 position) {
  pending_.position = position;
  pending_.moved = true;
}

void Input::PointerUp(Vec2 position) {
  pending_.up = true;
  pending_.position = position;
  pending_.moved = true;
}

void Input::TouchEvent(int finger_id, TouchPhase phase, Vec2 position) {
  // Each finger has one pending entry, so a sample sees just the latest phase and position
  // reported for it. New fingers beyond kMaxTouches are dropped.
  for (int i = 0; i < pending_touch_count_; ++i) {
    if (pending_touches_[i].finger_id == finger_id) {
      pending_touches_[i].phase = phase;
      pending_touches_[i].position = position;
      return;
    }
  }
  if (pending_touch_count_ == kMaxTouches)
    return;
  pending_touches_[pending_touch_count_++] = {finger_id, phase, position};
}

void Input::NavigationPress(NavigationKey key) {
  if (pending_navigation_count_ < kMaxNavigationPresses)
    pending_navigation_[pending_navigation_count_++] = key;
}

void Input::SetSteering(float deflection) {
  pending_steering_ = deflection < -1 ? -1 : (deflection > 1 ? 1 : deflection);
  // Remembered apart from the current deflection, so a key let go again before the next Sample
  // still steers.
  if (pending_steering_ != 0)
    tapped_steering_ = pending_steering_;
}

void Input::Scroll(Vec2 notches) {
  pending_scroll_ = pending_scroll_ + notches;
}

void Input::TypeText(std::string_view utf8) {
  // Text that does not fit is refused whole, since cutting it could split a UTF-8 character.
  if (utf8.size() > static_cast<std::size_t>(kMaxTypedBytes - pending_typed_count_))
    return;
  for (const char byte : utf8)
    pending_typed_[static_cast<std::size_t>(pending_typed_count_++)] = byte;
}

void Input::EraseText() {
  // An erase after text typed in the same frame takes back that text first.
  if (pending_typed_count_ > 0) {
    // UTF-8 continuation bytes have the top bits 10. They are dropped first, then the lead byte
    // below: for C3 A9 the loop removes A9 and the last step C3.
    while (pending_typed_count_ > 0 &&
           (static_cast<unsigned char>(
                pending_typed_[static_cast<std::size_t>(pending_typed_count_ - 1)]) &
            0xC0) == 0x80)
      --pending_typed_count_;
    if (pending_typed_count_ > 0)
      --pending_typed_count_;
    return;
  }
  // Counted only while no typed text is pending, so these erases come before any text left in the
  // same sample and apply first.
  ++pending_erases_;
}

void Input::EndTextEntry(bool keep) {
  // The first ending in a frame wins; later ones are ignored until Sample clears it.
  if (pending_text_end_ == TextEnd::kNone)
    pending_text_end_ = keep ? TextEnd::kKeep : TextEnd::kPutBack;
}

void Input::Sample() {
  typed_ = pending_typed_;
  typed_count_ = pending_typed_count_;
  pending_typed_count_ = 0;
  erases_ = pending_erases_;
  pending_erases_ = 0;
  text_end_ = pending_text_end_;
  pending_text_end_ = TextEnd::kNone;
  scroll_ = pending_scroll_;
  pending_scroll_ = {};
  navigation_ = pending_navigation_;
  navigation_count_ = pending_navigation_count_;
  pending_navigation_count_ = 0;

  // A press and release between two samples still shows as a press in this frame and a release
  // in the next, so a quick tap is never lost.
  went_down_ = false;
  went_up_ = false;
  // The pointer is already held, so a lone press brings nothing new and must not show as a second
  // one.
  if (held_ && pending_.down && !pending_.up)
    pending_.down = false;
  if (pending_.down) {
    went_down_ = true;
    held_ = true;
    pending_.down = false;
  } else if (pending_.up && held_) {
    went_up_ = true;
    held_ = false;
    pending_.up = false;
  } else {
    // A release with nothing held is discarded, or it would end the next press.
    pending_.up = false;
  }
  if (pending_.moved)
    position_ = pending_.position;
  pending_.moved = false;
  // Likewise a key tapped between two samples steers for one frame.
  steering_ = pending_steering_ != 0 ? pending_steering_ : tapped_steering_;
  tapped_steering_ = 0;

  // Touches that ended last frame are gone; the rest stay, stationary unless reported again.
  int kept = 0;
  // Compacts in place: `kept` never passes `i`, so no touch is overwritten before it is read.
  for (int i = 0; i < touch_count_; ++i) {
    const Touch& t = touches_[i];
    if (t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled)
      continue;
    touches_[kept] = t;
    touches_[kept].phase = TouchPhase::kStationary;
    ++kept;
  }
  touch_count_ = kept;
  for (int p = 0; p < pending_touch_count_; ++p) {
    const Touch& update = pending_touches_[p];
    int found = -1;
    // Ended touches are already gone, so a finger id used again gets a new entry.
    for (int i = 0; i < touch_count_; ++i) {
      if (touches_[i].finger_id == update.finger_id)
        found = i;
    }
    if (found < 0) {
      if (touch_count_ == kMaxTouches)
        continue;
      found = touch_count_++;
    }
    // A touch that ends here stays visible for this frame; the next Sample removes it.
    touches_[found] = update;
  }
  pending_touch_count_ = 0;
}

}  // namespace engine
