/*
 * Lays out a panel in passes over a reused array of controls. Begin() turns queued input into the
 * pass's applied input; each declaration goes through Add(), which hashes an id and places a rect,
 * and the interactive kinds then look up their input by that id. Between passes the stored rects
 * serve pointer hit tests, which queue input for the following pass. This works only while ids
 * repeat from pass to pass, so a changed label or group order makes pending input and a held drag
 * miss their control.
 */
#include "engine/ui/immediate_ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/input.h"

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

// Takes the bytes lowest first by shifting, so the hash does not depend on the machine's byte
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

ImmediateUiLayout ImmediateUiLayout::ForScreen(int width, int height) {
  ImmediateUiLayout layout;
  // The shorter of the two proportions, so a wide window does not blow the panel up; on small
  // windows no smaller than text stays readable at.
  const float unit = std::max(
      0.75f, std::min(static_cast<float>(width) / 540.0f, static_cast<float>(height) / 960.0f));
  layout.unit = unit;
  // The second bound leaves a margin of 8 units at both sides. On a 200 x 960 screen `unit` is
  // 0.75, so the width is 200 - 12 = 188 instead of 225.
  layout.width = std::min(300.0f * unit, static_cast<float>(width) - 16.0f * unit);
  layout.row_height = 26.0f * unit;
  layout.row_gap = 4.0f * unit;
  layout.indent = 12.0f * unit;
  layout.top_left = {8.0f * unit, static_cast<float>(height) - 8.0f * unit};
  return layout;
}

void ImmediateUi::Begin() {
  if (next_layout_) {
    layout_ = *next_layout_;
    next_layout_.reset();
  }
  row_start_.reset();
  applied_.clear();
  // applied_ is emptied first, so the swap leaves queued_ empty. Input queued while this pass runs
  // therefore waits for the next one.
  std::swap(applied_, queued_);
  count_ = 0;
  base_ids_.clear();
  groups_.clear();
  groups_.push_back({kPanelId, 0, 0});
  cursor_y_ = layout_.top_left.y;
}

void ImmediateUi::End() {
  EndHorizontal();
  applied_.clear();
}

void ImmediateUi::Label(std::string_view text) {
  Control& control = Add(ControlKind::kLabel, text);
  const auto breaks = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
  // Add() has already placed one row, so only the extra rows are added here. With rows of 26 and
  // gaps of 4, one break lowers the bottom edge by 30 and makes the rect 56 high. Inside a
  // horizontal group the label keeps the single row's height.
  if (breaks > 0 && !row_start_) {
    const float extra = breaks * (layout_.row_height + layout_.row_gap);
    control.rect.y -= extra;
    control.rect.height += extra;
    cursor_y_ -= extra;
  }
}

bool ImmediateUi::Button(std::string_view label) {
  return FindInput(Add(ControlKind::kButton, label).id, false) != nullptr;
}

bool ImmediateUi::Slider(std::string_view label, float& value, float min, float max) {
  Control& control = Add(ControlKind::kSlider, label);
  control.min = std::min(min, max);
  control.max = std::max(min, max);
  const Input* input = FindInput(control.id, true);
  bool changed = false;
  // Only queued input is clamped. Without input the caller's value stays as it is, even outside
  // the range.
  if (input != nullptr) {
    const float next = std::clamp(input->value, control.min, control.max);
    changed = next != value;
    value = next;
  }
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

void ImmediateUi::Space(float units) {
  // An open row keeps its top in row_top_, and EndHorizontal() sets the cursor from that, so space
  // inside a row is ignored.
  if (units > 0.0f && !row_start_)
    cursor_y_ -= units * layout_.unit;
}

void ImmediateUi::BeginVertical(float width) {
  if (groups_.empty())
    groups_.push_back({kPanelId, 0, 0});
  Group& parent = groups_.back();
  // The parent's running count tells sibling groups apart. Opening a new group ahead of others
  // therefore changes the ids of the later ones and of their controls.
  const ControlId id = HashNumber(HashNumber(parent.id, kGroupTag), parent.child_groups++);
  const float pixels = width > 0 ? width * layout_.unit : parent.width;
  // `id` and `pixels` are worked out before this push because it may reallocate groups_ and leave
  // `parent` dangling.
  groups_.push_back({id, 0, pixels});
}

void ImmediateUi::EndVertical() {
  if (groups_.size() > 1)
    groups_.pop_back();
}

void ImmediateUi::BeginHorizontal() {
  if (row_start_)
    return;
  row_start_ = count_;
  row_top_ = cursor_y_;
}

void ImmediateUi::EndHorizontal() {
  if (!row_start_)
    return;
  const std::size_t first = *row_start_;
  row_start_.reset();
  if (first == count_)
    return;
  // The row's controls were stacked as they came; now they split the first one's row.
  const Rect row = controls_[first].rect;
  const float parts = static_cast<float>(count_ - first);
  const float gap = layout_.row_gap;
  // Two controls in a 300-pixel row with a gap of 4 get (300 - 4) / 2 = 148 each, and the second
  // starts 152 pixels in.
  const float part = (row.width - gap * (parts - 1)) / parts;
  for (std::size_t i = first; i < count_; ++i) {
    const float index = static_cast<float>(i - first);
    controls_[i].rect = {row.x + index * (part + gap), row.y, part, row.height};
  }
  cursor_y_ = row_top_ - layout_.row_height - layout_.row_gap;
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
  // NaN must stop here: std::clamp would not bring it into a slider's range, and a toggle would
  // read it as on because it compares unequal to zero.
  if (std::isnan(value))
    return;
  queued_.push_back({id, true, value});
}

bool ImmediateUi::TakePointer(const engine::Input& input) {
  const Vec2 point = input.pointer_position();
  if (input.pointer_went_down()) {
    pointer_taken_ = false;
    dragging_.reset();
    if (const std::optional<ControlId> hit = PressAt(point)) {
      pointer_taken_ = true;
      for (const Control& control : Controls()) {
        if (control.id == *hit && control.kind == ControlKind::kSlider)
          dragging_ = *hit;
      }
    }
  } else if (pointer_taken_ && dragging_ && input.pointer_held()) {
    // The slider is found again by id, so a drag follows it if the layout moves and queues nothing
    // if it is gone. Only the pointer's x counts, so the pointer may leave the row.
    for (const Control& control : Controls()) {
      if (control.id != *dragging_ || control.rect.width <= 0)
        continue;
      const float fraction =
          std::clamp((point.x - control.rect.x) / control.rect.width, 0.0f, 1.0f);
      Use(control.id, control.min + fraction * (control.max - control.min));
    }
  }
  // Copied before the reset below, so the frame of the release still reports the pointer as taken.
  const bool taken = pointer_taken_;
  if (input.pointer_went_up() || !input.pointer_held()) {
    pointer_taken_ = false;
    dragging_.reset();
  }
  return taken;
}

std::optional<ControlId> ImmediateUi::PressAt(Vec2 point) {
  for (const Control& control : Controls()) {
    if (control.kind == ControlKind::kLabel || !control.rect.Contains(point))
      continue;
    // Contains() has already ruled out a zero width, so the division is sound. A 0..10 slider at x
    // = 100, 200 wide, pressed at 150 gets a fraction of 0.25 and the value 2.5.
    if (control.kind == ControlKind::kSlider) {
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

// The returned reference holds only until the next Add(), which may grow controls_.
Control& ImmediateUi::Add(ControlKind kind, std::string_view label) {
  if (groups_.empty())
    groups_.push_back({kPanelId, 0, 0});
  const ControlId base =
      HashBytes(HashNumber(groups_.back().id, static_cast<std::uint64_t>(kind)), label);
  // The first control with a given kind, label and group gets number 0, the next 1, so equal
  // labels still have distinct ids.
  const auto duplicates = std::count(base_ids_.begin(), base_ids_.end(), base);
  base_ids_.push_back(base);

  if (count_ == controls_.size())
    controls_.emplace_back();
  // The slot may hold another control from an earlier pass, so every field is overwritten.
  Control& control = controls_[count_++];
  control.id = HashNumber(base, static_cast<std::uint64_t>(duplicates));
  control.kind = kind;
  control.label.assign(label);
  control.value = 0.0f;
  control.min = 0.0f;
  control.max = 0.0f;

  const float depth = static_cast<float>(groups_.size() - 1);
  // Capping the inset at the panel's width keeps deep nesting from giving a negative row width. At
  // depth 2 with an indent of 12, a 300-pixel panel leaves 276.
  const float inset = std::min(depth * layout_.indent, layout_.width);
  float width = layout_.width - inset;
  if (groups_.back().width > 0)
    width = std::min(width, groups_.back().width);
  const float top = row_start_ ? row_top_ : cursor_y_;
  control.rect = {layout_.top_left.x + inset, top - layout_.row_height, width, layout_.row_height};
  if (!row_start_)
    cursor_y_ -= layout_.row_height + layout_.row_gap;
  return control;
}

const ImmediateUi::Input* ImmediateUi::FindInput(ControlId id, bool with_value) const {
  // Searched from the back so the latest input wins. After Use(id, 3) and then Use(id), a slider
  // still finds the 3, while a toggle finds the bare press and flips.
  for (auto it = applied_.rbegin(); it != applied_.rend(); ++it) {
    if (it->id == id && (it->has_value || !with_value))
      return &*it;
  }
  return nullptr;
}

}  // namespace engine
