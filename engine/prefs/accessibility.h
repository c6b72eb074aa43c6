// The player's accessibility choices, kept in the preference store under keys of their own so
// that every layer reads them the same way and they apply the moment they change: ints, 1 on,
// anything else off. Absent, reduce motion follows the device's own wish, larger text is off.
// The settings screen writes them.
#pragma once

#include <string_view>

namespace engine {

class Application;
class PreferenceStore;

inline constexpr std::string_view kReduceMotionKey = "ReduceMotion";
inline constexpr std::string_view kLargerTextKey = "LargerText";
inline constexpr float kLargerTextScale = 1.25f;

// Motion that is decoration calms down: the backdrop's drift, card glides, shakes and flashes.
// The player's choice; until there is one, what the device wishes (Application).
bool ReduceMotion(const PreferenceStore& prefs, const Application& application);
// How many times its size interface text is drawn, within its element: 1, or kLargerTextScale.
float InterfaceTextScale(const PreferenceStore& prefs);

}  // namespace engine
