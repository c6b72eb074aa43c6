/*
 * Runs an editing session on a line of UTF-8 text. BeginEdit() saves the current text and turns on
 * text entry in the world's input; Update() then applies each frame's erases and typed characters
 * and watches for the end. EndEdit() keeps or restores the text, then fires on_end_edit. Show()
 * copies the state to the label.
 */
#include "engine/ui/text_field.h"

#include <utility>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. In "é", C3 A9, only A9 matches, so the pair
// counts as one character.
bool Continues(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Drops the last character of UTF-8 `text`, with all of its bytes.
void EraseLast(std::string& text) {
  while (!text.empty() && Continues(text.back()))
    text.pop_back();
  if (!text.empty())
    text.pop_back();
}

}  // namespace

int CountCharacters(std::string_view text) {
  int count = 0;
  for (const char byte : text)
    count += Continues(byte) ? 0 : 1;
  return count;
}

ENGINE_DEFINE_CLASS(TextField)
void TextField::Bind(ClassBinder<TextField>& bind) {
  bind.Field("max_characters", &TextField::max_characters)
      .Field("interactable", &TextField::interactable)
      .Field("text", &TextField::text_)
      .Field("placeholder", &TextField::placeholder)
      .Method("BeginEdit", &TextField::BeginEdit);
}

void TextField::SetTextWithoutNotify(std::string_view value) {
  text_.assign(value);
  Show();
}

void TextField::SetPlaceholder(std::string value) {
  placeholder = std::move(value);
  Show();
}

void TextField::Show() {
  // Rich text is turned off so typed tags appear as plain characters. The "|" caret goes to the
  // label only, never into text_.
  if (Label* shown = label.get()) {
    shown->rich_text = false;
    shown->SetText(editing_ ? text_ + "|" : text_.empty() ? placeholder : text_);
  }
}

void TextField::BeginEdit() {
  // A second start must not overwrite before_ with half-edited text.
  if (editing_ || !interactable || !IsActiveAndEnabled())
    return;
  editing_ = true;
  before_ = text_;
  world().input().SetTextEntry(true);
  Show();
}

void TextField::EndEdit(bool keep) {
  if (!editing_)
    return;
  // Cleared before the event fires, so a handler that leads back here returns at once.
  editing_ = false;
  world().input().SetTextEntry(false);
  if (!keep)
    text_ = before_;
  Show();
  on_end_edit.Fire(world(), text_);
}

void TextField::OnPointerClick(const PointerEvent&) {
  BeginEdit();
}

void TextField::Update() {
  if (!editing_)
    return;
  const Input& input = world().input();
  // All of the frame's erases apply before its typed text.
  for (int i = 0; i < input.text_erases(); ++i)
    EraseLast(text_);
  // Typed text arrives a character or a few at a time; what would pass the limit is dropped whole.
  std::string_view typed = input.typed_text();
  while (!typed.empty()) {
    std::size_t length = 1;
    while (length < typed.size() && Continues(typed[length]))
      ++length;
    // Control characters never become part of the text.
    if (static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7F &&
        CountCharacters(text_) < max_characters)
      text_.append(typed.substr(0, length));
    typed.remove_prefix(length);
  }
  Show();
  if (input.text_end() != Input::TextEnd::kNone) {
    EndEdit(input.text_end() == Input::TextEnd::kKeep);
    // Stops here because an on_end_edit handler may have begun a new edit, which the press check
    // below could end.
    return;
  }
  // A press anywhere else keeps what was typed.
  if (input.pointer_went_down()) {
    const RectTransform* place = GetComponent<RectTransform>();
    if (!place || !place->ScreenRect().Contains(input.pointer_position()))
      EndEdit(true);
  }
}

void TextField::OnDisable() {
  EndEdit(true);
}

}  // namespace engine
