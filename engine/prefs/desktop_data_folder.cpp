/*
 * Picks the desktop's data and cache folders from environment variables, read through a lookup
 * function so that other values than the process's own can be supplied. STARBORE_DATA_DIR comes
 * first for both; failing that, both go through XdgFolder with their own variable and fallback.
 */
#include "engine/prefs/desktop_data_folder.h"

#include <cstdlib>

#include "engine/prefs/atomic_text_file.h"

namespace engine {
namespace {

// Folds unset and empty into null, so callers need one test.
const char* NonEmpty(const char* value) {
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// $<xdg_variable>/starbore when that is an absolute path (the XDG rules say to ignore a relative
// one), else $HOME/<home_fallback>/starbore.
std::filesystem::path XdgFolder(const EnvironmentLookup& lookup, const char* xdg_variable,
                                const char* home_fallback) {
  if (const char* xdg = NonEmpty(lookup(xdg_variable))) {
    const std::filesystem::path path(xdg);
    if (path.is_absolute())
      return path / "starbore";
  }
  const char* home = NonEmpty(lookup("HOME"));
  // An empty first part adds no separator, so without HOME the data folder is
  // ".local/share/starbore", not a path at the root.
  return std::filesystem::path(home != nullptr ? home : "") / home_fallback / "starbore";
}

}  // namespace

std::filesystem::path DesktopDataFolder(const EnvironmentLookup& lookup) {
  // Used as it stands, so unlike XDG_DATA_HOME it may be relative.
  if (const char* folder = NonEmpty(lookup("STARBORE_DATA_DIR")))
    return folder;
  return XdgFolder(lookup, "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path DesktopCacheFolder(const EnvironmentLookup& lookup) {
  if (const char* folder = NonEmpty(lookup("STARBORE_DATA_DIR")))
    return std::filesystem::path(folder) / "cache";
  return XdgFolder(lookup, "XDG_CACHE_HOME", ".cache");
}

std::filesystem::path DesktopDataFolder() {
  return DesktopDataFolder([](const char* name) { return std::getenv(name); });
}

std::filesystem::path DesktopCacheFolder() {
  return DesktopCacheFolder([](const char* name) { return std::getenv(name); });
}

std::unique_ptr<PreferenceFile> OpenDesktopPreferenceFile() {
  return std::make_unique<AtomicTextFile>(DesktopDataFolder() / kPreferencesFileName);
}

}  // namespace engine
