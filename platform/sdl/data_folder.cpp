/*
 * Picks the data folder from three settings in order of priority. The rules work on plain
 * arguments, and DataFolderFromEnvironment only feeds in the variables, so they can be exercised
 * without changing the environment.
 */
#include "platform/sdl/data_folder.h"

#include <cstdlib>

namespace engine {
namespace {

bool IsSet(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::filesystem::path ResolveDataFolder(const char* starbore_data_dir, const char* xdg_data_home,
                                        const char* home) {
  // Used exactly as given: no subfolder is added, and a relative path is accepted.
  if (IsSet(starbore_data_dir))
    return starbore_data_dir;
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (IsSet(xdg_data_home) && xdg_data_home[0] == '/')
    return std::filesystem::path(xdg_data_home) / "starbore";
  if (IsSet(home))
    return std::filesystem::path(home) / ".local" / "share" / "starbore";
  return {};
}

std::filesystem::path DataFolderFromEnvironment() {
  return ResolveDataFolder(std::getenv("STARBORE_DATA_DIR"), std::getenv("XDG_DATA_HOME"),
                           std::getenv("HOME"));
}

}  // namespace engine
