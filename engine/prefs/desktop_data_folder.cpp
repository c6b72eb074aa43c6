#include "engine/prefs/desktop_data_folder.h"

#include <cstdlib>

#include "engine/prefs/atomic_text_file.h"

namespace engine {
namespace {

const char* NonEmpty(const char* value) {
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path DesktopDataFolder(const EnvironmentLookup& lookup) {
  if (const char* folder = NonEmpty(lookup("STARBORE_DATA_DIR")))
    return folder;
  if (const char* data_home = NonEmpty(lookup("XDG_DATA_HOME"))) {
    const std::filesystem::path path(data_home);
    if (path.is_absolute())
      return path / "starbore";
  }
  const char* home = NonEmpty(lookup("HOME"));
  return std::filesystem::path(home != nullptr ? home : "") / ".local" / "share" / "starbore";
}

std::filesystem::path DesktopDataFolder() {
  return DesktopDataFolder([](const char* name) { return std::getenv(name); });
}

std::unique_ptr<PreferenceFile> OpenDesktopPreferenceFile() {
  return std::make_unique<AtomicTextFile>(DesktopDataFolder() / kPreferencesFileName);
}

}  // namespace engine
