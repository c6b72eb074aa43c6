// A preference given as text on a command line (the desktop's --pref KEY=VALUE, the page's
// ?pref=KEY=VALUE): integers stay integers, numbers with a point are decimals, anything else is
// text.
#pragma once

#include <string>

namespace engine {
class PreferenceStore;
}  // namespace engine

namespace starbore {

void SetPreferenceFromText(engine::PreferenceStore& prefs, const std::string& key,
                           const std::string& value);

}  // namespace starbore
