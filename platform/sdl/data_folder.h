// Where the desktop game keeps its own files (window placement, preferences, logs).
#pragma once

#include <filesystem>

namespace engine {

// $STARBORE_DATA_DIR, else $XDG_DATA_HOME/starbore (when absolute), else
// $HOME/.local/share/starbore; an unset or empty variable counts as absent. Null arguments are
// absent variables. Empty when none is known.
std::filesystem::path ResolveDataFolder(const char* starbore_data_dir, const char* xdg_data_home,
                                        const char* home);
// The same, read from this process's environment.
std::filesystem::path DataFolderFromEnvironment();

}  // namespace engine
