// The game's fixed player-facing sentences in Russian and English: hints, captions, prompts,
// reminder texts, result messages and ball captions, each asked for by row in the stored language.
#pragma once

#include <string>

namespace engine {
class PreferenceStore;
}

namespace starbore {

// Static tables only; the stored "Language" is read afresh on every call, so a language change
// applies at once. "RUS" and "ENG" (exact case) pick a table; any other value gives "" for every
// row. The row must lie inside the table (0 to 17 for Lang, 0 to 7 for the other two).
class Langs {
 public:
  Langs() = delete;

  static const std::string& Lang(const engine::PreferenceStore& prefs, int str);
  static const std::string& LangMessage(const engine::PreferenceStore& prefs, int str);
  static const std::string& LangInfoBall(const engine::PreferenceStore& prefs, int str);
};

}  // namespace starbore
