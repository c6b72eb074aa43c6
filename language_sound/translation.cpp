/*
 * Fills a label with one row of a text table, chosen by typeText and str, and appends doptext.
 */
#include "language_sound/translation.h"

#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "language_sound/langs.h"

namespace starbore {

ENGINE_DEFINE_CLASS(Translation)
void Translation::Bind(engine::ClassBinder<Translation>& bind) {
  bind.Field("typeText", &Translation::typeText)
      .Field("str", &Translation::str)
      .Field("doptext", &Translation::doptext)
      .Method("Fill", &Translation::Fill);
}

void Translation::Fill() {
  const engine::PreferenceStore& prefs = world().prefs();
  const std::string* text = nullptr;
  switch (typeText) {
    case 0:
      text = &Langs::Lang(prefs, str);
      break;
    case 1:
      text = &Langs::LangMessage(prefs, str);
      break;
    case 2:
      text = &Langs::LangInfoBall(prefs, str);
      break;
    default:
      return;
  }
  // `text` is never null here, since each case sets it and the default returns. An object without
  // a Label is left alone.
  if (auto* label = GetComponent<engine::Label>())
    label->SetText(*text + doptext);
}

}  // namespace starbore
