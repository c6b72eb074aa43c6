// The preference store's text in the browser's local storage: the current copy and the last good
// copy under keys of their own, each replaced whole by one synchronous write. Storage the browser
// refuses (private windows, a full quota, cookies blocked) fails a save with the browser's reason,
// which the store reports once while the game plays on with what it holds.
#pragma once

#include <string>

#include "engine/prefs/preference_file.h"

namespace platform::web {

class WebPreferenceFile final : public engine::PreferenceFile {
 public:
  // Keys begin with `prefix`: "starbore/preferences", "starbore/preferences.last-good".
  explicit WebPreferenceFile(std::string prefix = "starbore/preferences");

  std::string_view Name() const override { return current_key_; }
  ReadResult Read(Copy copy, std::size_t max_bytes) const override;
  SetAsideResult SetAside(Copy copy) override;
  SaveResult Save(std::string_view text) override;

 private:
  const std::string& KeyOf(Copy copy) const {
    return copy == Copy::kCurrent ? current_key_ : last_good_key_;
  }

  std::string current_key_;
  std::string last_good_key_;
};

}  // namespace platform::web
