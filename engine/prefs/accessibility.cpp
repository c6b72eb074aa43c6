#include "engine/prefs/accessibility.h"

#include "engine/prefs/preference_store.h"

namespace engine {

bool ReduceMotion(const PreferenceStore& prefs) {
  return prefs.GetInt(kReduceMotionKey) == 1;
}

float InterfaceTextScale(const PreferenceStore& prefs) {
  return prefs.GetInt(kLargerTextKey) == 1 ? kLargerTextScale : 1.0f;
}

}  // namespace engine
