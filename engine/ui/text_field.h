// A line of text the player types: a press (or Enter on its focus) starts editing and the keyboard
// then types into it; Enter or a press elsewhere keeps the text, Esc puts back what was there.
// `on_end_edit` fires with the kept text when editing ends. `label` shows the text as plain text,
// with a caret while editing, and `placeholder` stands in for an empty text while not editing.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/class_binder.h"
#include "engine/core/handle.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Label;

class TextField final : public Behaviour, public PointerHandler {
  ENGINE_CLASS(TextField, Behaviour)
 public:
  Ref<Label> label;
  std::string placeholder;
  // Characters, not bytes: a name in Cyrillic fits as many letters as one in Latin.
  int max_characters = 20;
  bool interactable = true;
  ControlEvent on_end_edit;

  TextField() = default;
  TextField(const TextField& other) = default;
  TextField& operator=(const TextField& other) = default;

  const std::string& text() const { return text_; }
  void SetTextWithoutNotify(std::string_view value);
  void SetPlaceholder(std::string value);
  bool editing() const { return editing_; }
  void BeginEdit();
  // `keep` false puts back the text editing started with; the event fires either way.
  void EndEdit(bool keep);

  void OnPointerClick(const PointerEvent&) override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show();

  std::string text_;
  std::string before_;
  bool editing_ = false;
};

// The number of characters (code points) in UTF-8 `text`.
int CountCharacters(std::string_view text);

}  // namespace engine
