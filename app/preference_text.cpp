/*
 * Tries the value as an integer, then as a decimal, and otherwise stores it as text.
 */
#include "app/preference_text.h"

#include <cstdlib>

#include "engine/prefs/preference_store.h"

namespace starbore {

void SetPreferenceFromText(engine::PreferenceStore& prefs, const std::string& key,
                           const std::string& value) {
  char* end = nullptr;
  const long whole = std::strtol(value.c_str(), &end, 10);
  // "1.5" stops strtol at the point and goes on to strtof. Empty text would also leave `end` at
  // the terminator, hence the separate test.
  if (!value.empty() && *end == '\0') {
    prefs.SetInt(key, static_cast<int>(whole));
    return;
  }
  const float decimal = std::strtof(value.c_str(), &end);
  if (!value.empty() && *end == '\0') {
    prefs.SetFloat(key, decimal);
    return;
  }
  prefs.SetString(key, value);
}

}  // namespace starbore
