/*
 * Keeps a list of named scene builders and turns requests into one pending scene name, which the
 * caller collects with TakePending. Direct requests set that name at once; background loads sit in
 * a shared list that Advance moves on each frame until one may claim it. Holds are stored apart
 * from the loads, by scene name, so they also catch loads requested later.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>

namespace engine {

SceneLoader::SceneLoader(Log& log, float async_load_seconds)
    : log_(&log), async_load_seconds_(async_load_seconds) {}

void SceneLoader::Register(std::string name, Builder builder) {
  for (Entry& entry : scenes_) {
    if (entry.name == name) {
      // Replacing in place keeps the scene's position, and so its build index.
      entry.builder = std::move(builder);
      return;
    }
  }
  scenes_.push_back({std::move(name), std::move(builder)});
}

bool SceneLoader::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

std::vector<std::string> SceneLoader::Names() const {
  std::vector<std::string> names;
  for (const Entry& entry : scenes_)
    names.push_back(entry.name);
  return names;
}

const SceneLoader::Builder* SceneLoader::Find(std::string_view name) const {
  for (const Entry& entry : scenes_) {
    if (entry.name == name)
      return &entry.builder;
  }
  return nullptr;
}

void SceneLoader::LogUnknown(std::string_view name) const {
  log_->Write("Scenes: there is no scene named \"" + std::string(name) + "\"");
}

void SceneLoader::Request(std::string_view name) {
  if (!Has(name)) {
    LogUnknown(name);
    return;
  }
  // A later request overwrites an earlier one that has not been taken yet.
  pending_ = std::string(name);
}

void SceneLoader::Request(int build_index) {
  if (build_index < 0 || build_index >= static_cast<int>(scenes_.size())) {
    log_->Write("Scenes: there is no scene at build index " + std::to_string(build_index));
    return;
  }
  pending_ = scenes_[static_cast<std::size_t>(build_index)].name;
}

std::shared_ptr<AsyncLoad> SceneLoader::RequestAsync(std::string_view name) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene = std::string(name);
  if (!Has(name)) {
    LogUnknown(name);
    // The caller still gets a valid object, but it never enters `loads_`, so Advance does not
    // touch it.
    return load;
  }
  if (const float held = HeldAt(name); held >= 0)
    load->progress = held;
  loads_.push_back(load);
  return load;
}

void SceneLoader::Hold(std::string scene, float progress) {
  // Dropping the old hold first leaves at most one per scene, which HeldAt relies on as it returns
  // the first match.
  Release(scene);
  for (const auto& load : loads_) {
    if (load->scene == scene)
      load->progress = progress;
  }
  holds_.emplace_back(std::move(scene), progress);
}

void SceneLoader::Release(std::string_view scene) {
  std::erase_if(holds_, [&](const auto& hold) { return hold.first == scene; });
}

float SceneLoader::HeldAt(std::string_view scene) const {
  for (const auto& [name, progress] : holds_) {
    if (name == scene)
      return progress;
  }
  return -1;
}

void SceneLoader::Advance(float unscaled_seconds) {
  if (loads_.empty())
    return;
  // With 0.5 s the rate is 1.8 per second, so a 0.1 s frame adds 0.18. A zero or negative duration
  // gives 900 per second, which reaches the ready point within a millisecond.
  const float rate = async_load_seconds_ > 0 ? kReady / async_load_seconds_ : kReady * 1000.0f;
  for (const auto& load : loads_) {
    if (const float held = HeldAt(load->scene); held >= 0) {
      load->progress = held;
      continue;
    }
    // A load released above the ready point stays where its hold left it.
    load->progress =
        std::max(load->progress, std::min(kReady, load->progress + rate * unscaled_seconds));
    // When two loads are ready together, the first in the list takes the switch; the other stays
    // at the ready point until `pending_` has been taken.
    if (load->progress >= kReady && load->allow_scene_activation && pending_.empty()) {
      pending_ = load->scene;
      load->progress = 1;
      load->is_done = true;
    }
  }
  std::erase_if(loads_, [](const auto& load) { return load->is_done; });
}

}  // namespace engine
