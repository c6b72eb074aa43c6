/*
 * Builds a preference store over an atomic text file at the given path, passing the file object to
 * the store and the store to the caller.
 */
#include "platform/headless/preference_store_factory.h"

#include "engine/prefs/atomic_text_file.h"

namespace platform::headless {

std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(
    const std::filesystem::path& file, engine::PreferenceStore::LogFunction log) {
  return std::make_unique<engine::PreferenceStore>(std::make_unique<engine::AtomicTextFile>(file),
                                                   std::move(log));
}

}  // namespace platform::headless
