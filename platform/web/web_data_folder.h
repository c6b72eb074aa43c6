// The browser's data folder: /data in the game's file system, kept in the browser's IndexedDB.
// The page fills it from there before the game starts; Keep writes back what changed. What
// the local clients write there (the analytics record) thus survives a reload; where the browser
// refuses IndexedDB, it lasts the visit and one log line says so.
#pragma once

#include "engine/core/log.h"

namespace platform::web {

inline constexpr const char* kDataFolder = "/data";

// Writes the folder's changes to IndexedDB, in the background; a failure is logged once.
void KeepDataFolder(const engine::Log& log);

}  // namespace platform::web
