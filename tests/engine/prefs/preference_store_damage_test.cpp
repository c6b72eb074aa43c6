// Loading from real files in every state a crash, a bad disk or a stray program can leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/atomic_text_file.h"
#include "engine/prefs/crc32.h"
#include "engine/prefs/preference_format.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Puts chosen bytes in place of the preferences file and its .bak copy, opens a store on them and
// checks the entries, the log and the files set aside. Each state from LoadCases goes through the
// StoreLoading fixture in two steps: one store loads it, takes a further write and saves on
// destruction, then a second store must load the result quietly. Sound text comes from the
// serialiser, while Sealed gives a faulty body a matching checksum. Two separate tests cover a
// directory in the file's place and names already taken by earlier damaged copies.
std::string TextOf(const PreferenceMap& entries) {
  std::string text;
  SerialisePreferences(entries, text);
  return text;
}

const PreferenceMap& Newest() {
  static const PreferenceMap entries = {{"volume", 0.75f}, {"name", "Ace"s}, {"best", 900}};
  return entries;
}

// Has another volume than Newest and no best, so the loaded entries show which of the two copies
// was used.
const PreferenceMap& Older() {
  static const PreferenceMap entries = {{"volume", 0.5f}, {"name", "Ace"s}};
  return entries;
}

std::string Sealed(const std::string& body, int count) {
  const std::string above = "starbore-preferences 1\n" + body;
  // Eight hex digits and the terminating null.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32(above));
  return above + "end " + std::to_string(count) + " " + hex + "\n";
}

// What to put where, and what loading must make of it.
struct LoadCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::optional<std::string> current;    // nothing: no file
  std::optional<std::string> last_good;  // nothing: no .bak
  PreferenceMap expected;
  const char* log;  // a part of the one log line; null when loading must say nothing
  // When set, the file must turn up under its .damaged name with its bytes unchanged; when clear,
  // no file of that name may exist.
  bool current_set_aside;
  bool last_good_set_aside;
};

std::vector<LoadCase> LoadCases() {
  const std::string newest = TextOf(Newest());
  const std::string older = TextOf(Older());
  std::string changed = newest;
  changed[changed.find("0.75") + 2] = '2';
  const std::string huge_line = "starbore-preferences 1\nstring \"a\" \"" +
                                std::string(10 * 1024 * 1024, 'x') + "\"\nend 1 00000000\n";
  // An empty string is not the same as nullopt: an empty file is damaged and set aside, while
  // having neither file is a normal first start that logs nothing. The s suffix on the binary case
  // keeps its zero bytes, where conversion from a plain literal would stop at the first.
  return {
      {"NoFile", std::nullopt, std::nullopt, {}, nullptr, false, false},
      {"SoundFile", newest, older, Newest(), nullptr, false, false},
      {"EmptyFile", ""s, std::nullopt, {}, "is damaged (the file is empty)", true, false},
      {"TruncatedWithGoodBackup", newest.substr(0, newest.size() / 2), older, Older(),
       "is damaged (truncated at line 3), kept as preferences.txt.damaged; using the last good "
       "copy",
       true, false},
      {"BinaryJunk", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, older, Older(), "(bad header)", true, false},
      {"TenMegabyteLine", huge_line, older, Older(), "(over-long line at line 2)", true, false},
      {"WrongTypes", Sealed("int \"volume\" 0.75\n", 1), older, Older(),
       "(bad int value at line 2)", true, false},
      {"DuplicateKeys", Sealed("int \"best\" 900\nint \"best\" 901\n", 2), older, Older(),
       "(duplicate key at line 3)", true, false},
      {"UnparsableNumber", Sealed("float \"volume\" 0.7.5\n", 1), older, Older(),
       "(bad float value at line 2)", true, false},
      {"ChangedByte", changed, older, Older(), "(checksum mismatch at line 5)", true, false},
      {"DamagedWithoutBackup",
       "junk"s,
       std::nullopt,
       {},
       "is damaged (bad header), kept as preferences.txt.damaged; there is no last good copy",
       true,
       false},
      {"BothDamaged",
       "junk"s,
       older.substr(0, 30),
       {},
       "the last good copy is damaged too (truncated at line 2), kept as "
       "preferences.txt.bak.damaged; starting from defaults",
       true,
       true},
      {"MissingWithGoodBackup", std::nullopt, older, Older(),
       "Preferences: preferences.txt is missing; using the last good copy", false, false},
      {"MissingWithDamagedBackup",
       std::nullopt,
       "junk"s,
       {},
       "is missing; the last good copy is damaged too (bad header)",
       false,
       true},
  };
}

class StoreLoading : public testing::TestWithParam<LoadCase> {
 protected:
  // The log callback writes to log_ through the fixture, so the store must be destroyed before the
  // fixture is.
  std::unique_ptr<PreferenceStore> Open() {
    return std::make_unique<PreferenceStore>(
        std::make_unique<AtomicTextFile>(file_),
        [this](std::string_view line) { log_.emplace_back(line); });
  }

  // Declared before file_, whose initialiser uses it; members are initialised in declaration
  // order.
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "preferences.txt";
  std::vector<std::string> log_;
};

TEST_P(StoreLoading, LoadsWhatCanBeTrustedAndKeepsTheRest) {
  const LoadCase& c = GetParam();
  if (c.current)
    WriteBytes(file_, *c.current);
  if (c.last_good)
    WriteBytes(folder_ / "preferences.txt.bak", *c.last_good);

  {
    // The inner scope matters: the store saves as it is destroyed, so the checks below see the
    // files after that save.
    auto store = Open();
    EXPECT_EQ(store->Entries(), c.expected);
    if (c.log != nullptr) {
      // One line even when both copies are damaged; that case describes the two faults in a single
      // message.
      ASSERT_THAT(log_, SizeIs(1));
      EXPECT_THAT(log_[0], HasSubstr(c.log));
      EXPECT_THAT(log_[0], testing::StartsWith("Preferences: preferences.txt "));
    } else {
      EXPECT_THAT(log_, IsEmpty());
    }
    // No EndFrame follows, so this change reaches the file only through the destructor's save.
    store->SetInt("after", 1);
  }

  // Damaged copies stay byte for byte where they were put, even after saves.
  EXPECT_EQ(ReadBytes(folder_ / "preferences.txt.damaged"),
            c.current_set_aside ? c.current : std::nullopt);
  EXPECT_EQ(ReadBytes(folder_ / "preferences.txt.bak.damaged"),
            c.last_good_set_aside ? c.last_good : std::nullopt);

  // What was recovered is now the current copy: the next start loads it quietly.
  log_.clear();
  PreferenceMap expected = c.expected;
  expected.emplace("after", 1);
  EXPECT_EQ(Open()->Entries(), expected);
  EXPECT_THAT(log_, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, StoreLoading, testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreLoadingFailures, UnreadableFileIsTreatedAsDamaged) {
  TempFolder folder;
  // A directory of that name exists but cannot be read as a file. Unlike removed read permission,
  // this also holds when the tests run as root.
  std::filesystem::create_directory(folder / "preferences.txt");
  WriteBytes(folder / "preferences.txt.bak", TextOf(Older()));
  std::vector<std::string> log;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder / "preferences.txt"),
                        [&](std::string_view line) { log.emplace_back(line); });
  EXPECT_EQ(store.Entries(), Older());
  ASSERT_THAT(log, SizeIs(1));
  EXPECT_THAT(log[0],
              HasSubstr("is damaged (not a regular file), kept as preferences.txt.damaged"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "preferences.txt.damaged"));
}

TEST(StoreLoadingFailures, EachDamagedCopyGetsAFreshName) {
  TempFolder folder;
  WriteBytes(folder / "preferences.txt.damaged", "first");
  WriteBytes(folder / "preferences.txt.damaged.1", "second");
  WriteBytes(folder / "preferences.txt", "third");
  std::vector<std::string> log;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder / "preferences.txt"),
                        [&](std::string_view line) { log.emplace_back(line); });
  // The plain name and .1 are taken, so the third copy gets .2; the checks below show that neither
  // earlier copy was overwritten.
  EXPECT_THAT(log, testing::ElementsAre(HasSubstr("kept as preferences.txt.damaged.2")));
  EXPECT_EQ(ReadBytes(folder / "preferences.txt.damaged"), "first");
  EXPECT_EQ(ReadBytes(folder / "preferences.txt.damaged.1"), "second");
  EXPECT_EQ(ReadBytes(folder / "preferences.txt.damaged.2"), "third");
}

}  // namespace
}  // namespace engine
