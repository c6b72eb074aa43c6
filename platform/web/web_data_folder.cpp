/*
 * Starts a background write of /data and learns the outcome in a later callback, which logs
 * through the pointer kept here, so the log must outlive the write.
 */
#include "platform/web/web_data_folder.h"

#include <emscripten.h>

namespace platform::web {
namespace {

const engine::Log* keep_log = nullptr;
bool keep_failing = false;

// clang-format off
EM_JS(void, starbore_keep_data_folder, (), {
  if (typeof IDBFS === "undefined" || !FS.analyzePath("/data").exists)
    return;
  FS.syncfs(false, (error) => Module["_starbore_data_folder_kept"](error ? 0 : 1));
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void starbore_data_folder_kept(int kept) {
  if (!kept && !keep_failing && keep_log)
    keep_log->Write("Web: the browser does not keep the data folder; events last this visit");
  // A success clears the flag, so failures in a row log once but a later one logs again.
  keep_failing = !kept;
}

void KeepDataFolder(const engine::Log& log) {
  keep_log = &log;
  starbore_keep_data_folder();
}

}  // namespace platform::web
