// A preference file that keeps what is saved in memory only: for tools, benchmarks and tests
// that must leave the player's profile alone.
#pragma once

#include <string>

#include "engine/prefs/preference_file.h"

namespace engine {

class VolatilePreferenceFile final : public PreferenceFile {
 public:
  std::string_view Name() const override { return "memory"; }
  ReadResult Read(Copy copy, std::size_t) const override {
    const std::string& text = copy == Copy::kCurrent ? current_ : last_good_;
    if (text.empty())
      return {ReadStatus::kMissing, {}, {}};
    return {ReadStatus::kOk, text, {}};
  }
  SetAsideResult SetAside(Copy) override { return {"memory.damaged", {}}; }
  SaveResult Save(std::string_view text) override {
    last_good_ = std::move(current_);
    current_ = std::string(text);
    return {};
  }

 private:
  std::string current_;
  std::string last_good_;
};

}  // namespace engine
