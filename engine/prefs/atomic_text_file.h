// The desktop's preference storage: one text file that a save replaces by rename, so it is always
// either the old or the new text in full, with the previous version kept beside it as
// `<file>.bak` and damaged copies moved to `<file>.damaged` (then `.damaged.1`, ...; the newest
// three are kept).
#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/preference_file.h"

namespace engine {

class AtomicTextFile final : public PreferenceFile {
 public:
  // How many set-aside copies of each of the two copies stay; older ones are removed.
  static constexpr int kKeptDamagedCopies = 3;

  // Creates the file's folder (and its parents) when missing, so the first save can land.
  explicit AtomicTextFile(const std::filesystem::path& path);

  std::string_view Name() const override { return name_; }
  ReadResult Read(Copy copy, std::size_t max_bytes) const override;
  SetAsideResult SetAside(Copy copy) override;
  SaveResult Save(std::string_view text) override;

 private:
  std::string WriteNew(std::string_view text, std::string& written_to) const;
  std::string KeepLastGood() const;

  // Paths are built once so that a save allocates nothing when it succeeds.
  std::string path_;
  std::string new_path_;
  std::string last_good_path_;
  std::string last_good_new_path_;
  std::string folder_;
  std::string name_;
  // The current file is damaged and still in place: it must not become the last good copy.
  bool current_damaged_ = false;
};

}  // namespace engine
