/*
 * Works out each answer from the store at the time of the call and caches nothing.
 */
#include "engine/prefs/accessibility.h"

#include "engine/core/application.h"
#include "engine/prefs/preference_store.h"

namespace engine {

bool ReduceMotion(const PreferenceStore& prefs, const Application& application) {
  // Tests presence, not value: a stored 0 returns false even when the device wishes reduced
  // motion.
  if (!prefs.Entries().contains(kReduceMotionKey))
    return application.reduced_motion_wished();
  return prefs.GetInt(kReduceMotionKey) == 1;
}

float InterfaceTextScale(const PreferenceStore& prefs) {
  return prefs.GetInt(kLargerTextKey) == 1 ? kLargerTextScale : 1.0f;
}

}  // namespace engine
