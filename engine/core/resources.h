// Text resources by path ("Localization/LocalizationUI"), read from the resources folder (or the
// browser build's packaged copy of it), with per-path replacements for tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  explicit Resources(std::string root) : root_(std::move(root)) {}

  // The text at `path` (".txt" or ".json" is tried after the bare path); nothing when there is
  // none or the path tries to leave the resources folder.
  std::optional<std::string> LoadText(std::string_view path) const;
  void Replace(std::string path, std::string text) {
    replacements_[std::move(path)] = std::move(text);
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  std::map<std::string, std::string, std::less<>> replacements_;
};

}  // namespace engine
