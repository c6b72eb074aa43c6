// Where a headless launch gets its preference store: the one place that decides which store the
// harness runs on, given the file it lives in.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/prefs/preference_store.h"

namespace platform::headless {

// The durable store in `file`, written out by a background writer as in the game. Problems
// found while loading go to `log`.
std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(
    const std::filesystem::path& file, engine::PreferenceStore::LogFunction log);

}  // namespace platform::headless
