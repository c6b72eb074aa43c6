// The game's fixed player-facing sentences in Russian and English: hints, captions, prompts,
// reminder texts, result messages and ball captions, each asked for by row in the stored language.
#pragma once

#include <string>

#include "engine/core/class_binder.h"

namespace engine {
class PreferenceStore;
}

namespace starbore {

// Static tables only; the stored "Language" is read afresh on every call, so a language change
// applies at once. "RUS" and "ENG" (exact case) pick a table; any other value gives "" for every
// row, and so does a row outside the table (0 to 17 for Lang, 0 to 7 for the other two). Bound
// by name, each takes the row alone and reads the store of the world it is called in.
class Langs {
  ENGINE_STATIC_CLASS(Langs)
 public:
  Langs() = delete;

  static const std::string& Lang(const engine::PreferenceStore& prefs, int str);
  static const std::string& LangMessage(const engine::PreferenceStore& prefs, int str);
  static const std::string& LangInfoBall(const engine::PreferenceStore& prefs, int str);
};

}  // namespace starbore
