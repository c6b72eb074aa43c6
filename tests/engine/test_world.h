// A world for engine tests: in-memory preferences, a recording journal, fixed 1/60 s frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/volatile_preference_file.h"

namespace engine::testing {

// Both log callbacks capture this, so the object must stay at the address where it was built.
// Member order matters too: prefs_ gets a callback that writes log_, and world_ is built from
// prefs_, so each is declared after what it uses and destroyed before it.
class TestWorld {
 public:
  explicit TestWorld(std::uint64_t seed = 1) {
    WorldSettings settings;
    settings.seed = seed;
    settings.resources_root = STARBORE_RESOURCES_DIR;
    world_ = std::make_unique<World>(settings, prefs_);
    world_->journal().SetRecording(true);
    // The line arrives as a view, so it is copied into an owned string.
    world_->log().AddListener([this](std::string_view line) { log_.emplace_back(line); });
  }

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  PreferenceStore& prefs() { return prefs_; }
  const std::vector<std::string>& log() const { return log_; }
  // A zero or negative count steps nothing.
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i)
      world_->Step(seconds);
  }

 private:
  std::vector<std::string> log_;
  PreferenceStore prefs_{std::make_unique<VolatilePreferenceFile>(),
                         [this](std::string_view line) { log_.emplace_back(line); },
                         PreferenceWriteMode::kSynchronous};
  std::unique_ptr<World> world_;
};

}  // namespace engine::testing
