/*
 * Rebuilds the list of controls in each pass. Begin() makes the queued input current and resets
 * ids, groups and cursor; each control call then goes through Add() for its id and rectangle, and
 * those that take input look it up with FindInput(). Use() and PressAt() only fill the queue, so a
 * press changes a value in the following pass. That works because the same declarations hash to
 * the same ids each time.
 */
#include "engine/ui/immediate_ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// FNV-1a, 64-bit: stable across runs and platforms, so ids can be written down by tools.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t HashBytes(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

// Feeds the bytes in lowest first by shifting, so the hash does not depend on the machine's byte
// order.
std::uint64_t HashNumber(std::uint64_t hash, std::uint64_t number) {
  for (int i = 0; i < 8; ++i) {
    hash ^= (number >> (8 * i)) & 0xffu;
    hash *= kFnvPrime;
  }
  return hash;
}

constexpr ControlId kPanelId = kFnvOffset;
constexpr std::uint64_t kGroupTag = 0x67726f7570u;  // keeps group ids apart from control ids

}  // namespace

std::string_view ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return "label";
    case ControlKind::kButton:
      return "button";
    case ControlKind::kSlider:
      return "slider";
    case ControlKind::kToggle:
      return "toggle";
  }
  return "label";
}

void ImmediateUi::Begin() {
  applied_.clear();
  // Leaves queued_ empty for input that arrives during this pass, which then waits for the next
  // one.
  std::swap(applied_, queued_);
  count_ = 0;
  base_ids_.clear();
  groups_.clear();
  groups_.push_back({kPanelId, 0});
  cursor_y_ = layout_.top_left.y;
}

void ImmediateUi::End() {
  applied_.clear();
}

void ImmediateUi::Label(std::string_view text) {
  Add(ControlKind::kLabel, text);
}

bool ImmediateUi::Button(std::string_view label) {
  return FindInput(Add(ControlKind::kButton, label).id, false) != nullptr;
}

bool ImmediateUi::Slider(std::string_view label, float& value, float min, float max) {
  // The reference points into controls_ and holds only until another Add() grows that vector.
  Control& control = Add(ControlKind::kSlider, label);
  // std::clamp needs ordered bounds, so a range given as 10 to 0 is stored as 0 to 10.
  control.min = std::min(min, max);
  control.max = std::max(min, max);
  const Input* input = FindInput(control.id, true);
  bool changed = false;
  if (input != nullptr) {
    const float next = std::clamp(input->value, control.min, control.max);
    changed = next != value;
    value = next;
  }
  // Without input the caller's value is shown as it is, even outside the range.
  control.value = value;
  return changed;
}

bool ImmediateUi::Toggle(std::string_view label, bool& value) {
  Control& control = Add(ControlKind::kToggle, label);
  const Input* input = FindInput(control.id, false);
  bool changed = false;
  if (input != nullptr) {
    const bool next = input->has_value ? input->value != 0.0f : !value;
    changed = next != value;
    value = next;
  }
  control.value = value ? 1.0f : 0.0f;
  return changed;
}

void ImmediateUi::Space(float pixels) {
  if (pixels > 0.0f)
    cursor_y_ -= pixels;
}

void ImmediateUi::BeginVertical() {
  if (groups_.empty())
    groups_.push_back({kPanelId, 0});
  Group& parent = groups_.back();
  // Sibling groups are numbered by position, so a group inserted before others changes the ids
  // inside them. `parent` must not be used after the push_back, which may move the vector.
  const ControlId id = HashNumber(HashNumber(parent.id, kGroupTag), parent.child_groups++);
  groups_.push_back({id, 0});
}

void ImmediateUi::EndVertical() {
  if (groups_.size() > 1)
    groups_.pop_back();
}

const Control* ImmediateUi::Find(std::string_view label) const {
  for (const Control& control : Controls()) {
    if (control.label == label)
      return &control;
  }
  return nullptr;
}

void ImmediateUi::Use(ControlId id) {
  queued_.push_back({id, false, 0.0f});
}

void ImmediateUi::Use(ControlId id, float value) {
  // A NaN would pass through the clamp in Slider() and end up in the caller's value.
  if (std::isnan(value))
    return;
  queued_.push_back({id, true, value});
}

std::optional<ControlId> ImmediateUi::PressAt(Vec2 point) {
  for (const Control& control : Controls()) {
    if (control.kind == ControlKind::kLabel || !control.rect.Contains(point))
      continue;
    if (control.kind == ControlKind::kSlider) {
      // Contains() has already ruled out a zero width. A press at x 150 on a slider from x 100,
      // 200 wide, gives 0.25, or 2.5 in a range of 0 to 10.
      const float fraction =
          std::clamp((point.x - control.rect.x) / control.rect.width, 0.0f, 1.0f);
      Use(control.id, control.min + fraction * (control.max - control.min));
    } else {
      Use(control.id);
    }
    return control.id;
  }
  return std::nullopt;
}

Control& ImmediateUi::Add(ControlKind kind, std::string_view label) {
  if (groups_.empty())
    groups_.push_back({kPanelId, 0});
  const ControlId base =
      HashBytes(HashNumber(groups_.back().id, static_cast<std::uint64_t>(kind)), label);
  // Counted before this control is added, so two buttons with one label in a group are numbered 0
  // and 1.
  const auto duplicates = std::count(base_ids_.begin(), base_ids_.end(), base);
  base_ids_.push_back(base);

  if (count_ == controls_.size())
    controls_.emplace_back();
  // A reused slot still holds an earlier pass's control, so each field is set again.
  Control& control = controls_[count_++];
  control.id = HashNumber(base, static_cast<std::uint64_t>(duplicates));
  control.kind = kind;
  control.label.assign(label);
  control.value = 0.0f;
  control.min = 0.0f;
  control.max = 0.0f;

  const float depth = static_cast<float>(groups_.size() - 1);
  // Capped at the row width, so deep nesting narrows a row to zero rather than below it.
  const float inset = std::min(depth * layout_.indent, layout_.width);
  control.rect = {layout_.top_left.x + inset, cursor_y_ - layout_.row_height, layout_.width - inset,
                  layout_.row_height};
  cursor_y_ -= layout_.row_height + layout_.row_gap;
  return control;
}

const ImmediateUi::Input* ImmediateUi::FindInput(ControlId id, bool with_value) const {
  for (auto it = applied_.rbegin(); it != applied_.rend(); ++it) {
    if (it->id == id && (it->has_value || !with_value))
      return &*it;
  }
  return nullptr;
}

}  // namespace engine
