// An immediate-mode layer for tuning panels: code declares its controls every frame, input queued
// from outside takes effect in the next pass, and the laid-out controls are read back for drawing
// or inspection. It draws nothing itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/ui/rect.h"

namespace engine {

class Input;

// Stable across passes: a hash of the control's kind and label, the vertical group it sits in,
// and how many controls of the same kind and label came before it in that group.
using ControlId = std::uint64_t;

enum class ControlKind { kLabel, kButton, kSlider, kToggle };

// "label", "button", "slider" or "toggle".
std::string_view ControlKindName(ControlKind kind);

struct Control {
  ControlId id = 0;
  ControlKind kind = ControlKind::kLabel;
  std::string label;
  float value = 0.0f;  // slider: its value; toggle: 0 or 1; button and label: 0
  float min = 0.0f;    // slider range, min <= max; 0 for other kinds
  float max = 0.0f;
  Rect rect;  // pixels, y up
};

struct ImmediateUiLayout {
  Vec2 top_left;             // pixels, y up; rows run downward from here
  float width = 320.0f;      // pixels, of an unindented row
  float row_height = 28.0f;  // pixels
  float row_gap = 4.0f;      // pixels below each row
  float indent = 16.0f;      // pixels per open vertical group
  float unit = 1.0f;         // pixels per unit of the sizes code passes (spaces, group widths)

  // A panel at the top left of a `width` x `height` screen, sized for a finger or a pointer on
  // it: the sizes above at a 540-pixel-wide portrait screen, in proportion on others (down to
  // three quarters of them).
  static ImmediateUiLayout ForScreen(int width, int height);
};

class ImmediateUi {
 public:
  explicit ImmediateUi(ImmediateUiLayout layout = {}) : layout_(layout) {}
  // Takes effect from the next pass.
  void SetLayout(const ImmediateUiLayout& layout) { next_layout_ = layout; }
  const ImmediateUiLayout& layout() const { return layout_; }

  // A pass: Begin(), the controls top to bottom, End(). Input queued before Begin() is applied
  // during the pass; input left for ids that did not appear is dropped at End().
  void Begin();
  void End();

  // A line break ("\n") in the text starts another row.
  void Label(std::string_view text);
  // True in the pass that follows a press.
  bool Button(std::string_view label);
  // Applies a queued value, clamped to [min, max]; true when `value` changed.
  bool Slider(std::string_view label, float& value, float min, float max);
  // Applies a queued value (nonzero is on) or a press (flips); true when `value` changed.
  bool Toggle(std::string_view label, bool& value);
  // Moves the next row down by `units` (times the layout's unit).
  void Space(float units);
  // Controls between these are indented one level and get ids of their own group; `width`
  // (units, 0 for the row's own) narrows the group. An unmatched EndVertical() is ignored; a
  // group left open ends with the pass.
  void BeginVertical(float width = 0);
  void EndVertical();
  // Controls between these share one row, side by side in equal parts; their ids are as they
  // would be one below the other. Horizontal groups do not nest; one left open ends with the pass.
  void BeginHorizontal();
  void EndHorizontal();

  // The controls of the current or, between passes, the last pass, top to bottom.
  std::span<const Control> Controls() const { return {controls_.data(), count_}; }
  // The first control with this label, or null.
  const Control* Find(std::string_view label) const;

  // Queue input for the next pass. Use(id) presses a button or flips a toggle; Use(id, value)
  // sets a slider or toggle (and presses a button). The last input for an id that the control
  // can take wins (a slider skips bare presses); unknown ids and NaN values are ignored.
  void Use(ControlId id);
  void Use(ControlId id, float value);
  // A pointer press at `point` (pixels, y up), hit-tested against the last pass's rects: queues
  // the matching Use() (a slider takes the value under the pointer) and returns the control hit.
  // Labels and empty space take no press.
  std::optional<ControlId> PressAt(Vec2 point);
  // The frame's pointer: a press on a control of the last pass is that control's (a slider
  // keeps following the pointer while it is held). True while the pointer belongs to the
  // panel, from the press to the release, so nothing under the panel takes it meanwhile.
  bool TakePointer(const engine::Input& input);

 private:
  struct Input {
    ControlId id;
    bool has_value;
    float value;
  };
  struct Group {
    ControlId id;
    std::uint32_t child_groups;
    float width;  // pixels; the row's own when 0
  };

  Control& Add(ControlKind kind, std::string_view label);
  // The last input queued for `id`, counting only those carrying a value if `with_value`.
  const Input* FindInput(ControlId id, bool with_value) const;

  ImmediateUiLayout layout_;
  std::optional<ImmediateUiLayout> next_layout_;
  // Slots are reused pass after pass so labels keep their capacity; count_ of them are live.
  std::vector<Control> controls_;
  std::vector<ControlId> base_ids_;  // per live control, its id before duplicate numbering
  std::size_t count_ = 0;
  std::vector<Group> groups_;   // innermost last; the panel itself at the bottom
  std::vector<Input> queued_;   // for the next pass
  std::vector<Input> applied_;  // for the current pass
  float cursor_y_ = 0.0f;       // pixels, top of the next row
  // The first control of the open horizontal group, and the row's top; none when closed.
  std::optional<std::size_t> row_start_;
  float row_top_ = 0.0f;
  bool pointer_taken_ = false;
  std::optional<ControlId> dragging_;  // the slider the held pointer moves
};

}  // namespace engine
