// Where the desktop build keeps the player's data, and the preference file inside it; and where
// it keeps what it can make again (caches).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/prefs/preference_file.h"

namespace engine {

inline constexpr std::string_view kPreferencesFileName = "preferences.txt";

// Returns the value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// $STARBORE_DATA_DIR, else $XDG_DATA_HOME/starbore, else $HOME/.local/share/starbore. Empty
// variables count as unset, and so does a relative XDG_DATA_HOME (the XDG rules say to ignore it).
// Without HOME the last path is taken relative to the working folder.
std::filesystem::path DesktopDataFolder(const EnvironmentLookup& lookup);

// The same, reading this process's environment.
std::filesystem::path DesktopDataFolder();

// $STARBORE_DATA_DIR/cache (so a test's data folder holds everything it makes), else
// $XDG_CACHE_HOME/starbore, else $HOME/.cache/starbore, with the same rules as above.
std::filesystem::path DesktopCacheFolder(const EnvironmentLookup& lookup);
std::filesystem::path DesktopCacheFolder();

// The preference file in the desktop data folder, which is created when missing.
std::unique_ptr<PreferenceFile> OpenDesktopPreferenceFile();

}  // namespace engine
