// Where a headless launch gets its preference store: the one place that decides which store the
// harness runs on, given the file it lives in.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/prefs/preference_store.h"

namespace headless {

std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(const std::filesystem::path& file);

}  // namespace headless
