#include "platform/headless/preference_store_factory.h"

namespace headless {

// The store keeps its values in memory for now, so they last as long as the harness holds it
// (across relaunches) and `file` is not written.
std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(const std::filesystem::path& file) {
  (void)file;
  return std::make_unique<engine::PreferenceStore>();
}

}  // namespace headless
