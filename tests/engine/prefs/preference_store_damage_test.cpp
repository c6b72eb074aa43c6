// Loading from real files in every state a crash, a bad disk or a stray program can leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// Gives the text the store itself would write for these entries, so tests can plant sound files
// and compare saved ones byte for byte.
std::string TextOf(const PreferenceMap& entries) {
  std::string text;
  SerialisePreferences(entries, text);
  return text;
}

const PreferenceMap& Newest() {
  static const PreferenceMap entries = {{"volume", 0.75f}, {"name", "Ace"s}, {"best", 900}};
  return entries;
}

const PreferenceMap& Older() {
  static const PreferenceMap entries = {{"volume", 0.5f}, {"name", "Ace"s}};
  return entries;
}

// Adds the header and an end line with a matching checksum over everything above it, so a bad
// entry is refused for its own fault and not for the checksum.
std::string Sealed(const std::string& body, int count) {
  const std::string above = "starbore-preferences 1\n" + body;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32(above));
  return above + "end " + std::to_string(count) + " " + hex + "\n";
}

// What to put where, and what loading must make of it.
struct LoadCase {
  const char* name;
  std::optional<std::string> current;    // nothing: no file
  std::optional<std::string> last_good;  // nothing: no .bak
  // What the store holds straight after loading, before the test adds a key of its own.
  PreferenceMap expected;
  const char* log;  // a part of the one log line; null when loading must say nothing
  // True when the planted bytes must turn up in the .damaged file. False demands that no such file
  // exists.
  bool current_set_aside;
  bool last_good_set_aside;
};

std::vector<LoadCase> LoadCases() {
  const std::string newest = TextOf(Newest());
  const std::string older = TextOf(Older());
  std::string changed = newest;
  // Two characters past the start of "0.75" is the 7, so the value becomes 0.25. That still
  // parses, and the checksum has to reveal the change.
  changed[changed.find("0.75") + 2] = '2';
  std::string crlf;
  for (char c : newest)
    crlf += c == '\n' ? "\r\n"s : std::string(1, c);
  std::string many;
  for (std::size_t i = 0; i <= kMaxPreferenceEntries; ++i)
    many += "int \"" + std::to_string(i) + "\" 1\n";
  const std::string huge_line = "starbore-preferences 1\nstring \"a\" \"" +
                                std::string(10 * 1024 * 1024, 'x') + "\"\nend 1 00000000\n";
  // With neither file present, loading is silent and starts from nothing. A missing current file
  // is worth a log line once a last good copy exists, and then there is no current file to set
  // aside, just the last good copy if that is damaged too.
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
      {"WindowsLineEnds", crlf, older, Older(), "(lines end in CR LF, not LF)", true, false},
      {"MoreEntriesThanTheStoreHolds", Sealed(many, kMaxPreferenceEntries + 1), older, Older(),
       "(more than 1024 entries at line 1026)", true, false},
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
  // Each call acts as a fresh start of the program on the same path. The log callback holds this
  // fixture's pointer, so the store must be gone before the fixture is.
  std::unique_ptr<PreferenceStore> Open() {
    return std::make_unique<PreferenceStore>(
        std::make_unique<AtomicTextFile>(file_),
        [this](std::string_view line) { log_.emplace_back(line); });
  }

  // Declaration order matters: file_ is built from folder_, so the folder has to come first.
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "preferences.txt";
  std::vector<std::string> log_;
};

TEST_P(StoreLoading, LoadsWhatCanBeTrustedAndKeepsTheRest) {
  const LoadCase& c = GetParam();
  // An absent value writes no file at all, which is a different case from an empty string, which
  // writes an empty file.
  if (c.current)
    WriteBytes(file_, *c.current);
  if (c.last_good)
    WriteBytes(folder_ / "preferences.txt.bak", *c.last_good);

  {
    auto store = Open();
    EXPECT_EQ(store->Entries(), c.expected);
    if (c.log != nullptr) {
      ASSERT_THAT(log_, SizeIs(1));
      EXPECT_THAT(log_[0], HasSubstr(c.log));
      EXPECT_THAT(log_[0], testing::StartsWith("Preferences: preferences.txt "));
    } else {
      EXPECT_THAT(log_, IsEmpty());
    }
    // Nothing flushes this change, so the end of the block has to: destroying the store must bring
    // it to disk before the checks below.
    store->SetInt("after", 1);
  }

  // Damaged copies stay byte for byte where they were put, even after saves.
  EXPECT_EQ(ReadBytes(folder_ / "preferences.txt.damaged"),
            c.current_set_aside ? c.current : std::nullopt);
  // ReadBytes gives no value for a missing file, so one comparison covers both the kept bytes and
  // the absence of a file.
  EXPECT_EQ(ReadBytes(folder_ / "preferences.txt.bak.damaged"),
            c.last_good_set_aside ? c.last_good : std::nullopt);

  // What was recovered is now the current copy: the next start loads it quietly.
  log_.clear();
  PreferenceMap expected = c.expected;
  expected.emplace("after", 1);
  // The temporary store lives until the end of the statement, so its entries are compared while it
  // exists, and it is closed before the log is checked.
  EXPECT_EQ(Open()->Entries(), expected);
  EXPECT_THAT(log_, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, StoreLoading, testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreLoadingFailures, UnreadableFileIsTreatedAsDamaged) {
  TempFolder folder;
  // A folder at the path cannot be read as a file even by a user whom permission bits do not stop.
  std::filesystem::create_directory(folder / "preferences.txt");
  WriteBytes(folder / "preferences.txt.bak", TextOf(Older()));
  std::vector<std::string> log;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder / "preferences.txt"),
                        [&](std::string_view line) { log.emplace_back(line); });
  EXPECT_EQ(store.Entries(), Older());
  ASSERT_THAT(log, SizeIs(1));
  EXPECT_THAT(log[0],
              HasSubstr("is damaged (not a regular file), kept as preferences.txt.damaged"));
  // Setting aside moves the thing itself, so the folder is still a folder under its new name.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "preferences.txt.damaged"));
}

// The plain name and .1 are taken, so the new copy gets .2. That makes three kept files, which is
// the limit, so the older two must survive untouched.
TEST(StoreLoadingFailures, EachDamagedCopyGetsAFreshName) {
  TempFolder folder;
  WriteBytes(folder / "preferences.txt.damaged", "first");
  WriteBytes(folder / "preferences.txt.damaged.1", "second");
  WriteBytes(folder / "preferences.txt", "third");
  std::vector<std::string> log;
  PreferenceStore store(std::make_unique<AtomicTextFile>(folder / "preferences.txt"),
                        [&](std::string_view line) { log.emplace_back(line); });
  EXPECT_THAT(log, testing::ElementsAre(HasSubstr("kept as preferences.txt.damaged.2")));
  EXPECT_EQ(ReadBytes(folder / "preferences.txt.damaged"), "first");
  EXPECT_EQ(ReadBytes(folder / "preferences.txt.damaged.1"), "second");
  EXPECT_EQ(ReadBytes(folder / "preferences.txt.damaged.2"), "third");
}

// The iterator gives entries in no fixed order, so callers compare without regard to order.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  return names;
}

class StoreFiles : public testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> Open() {
    return std::make_unique<PreferenceStore>(
        std::make_unique<AtomicTextFile>(file_),
        [this](std::string_view line) { log_.emplace_back(line); });
  }
  // Opening a pipe for reading normally blocks until someone opens it for writing, so code that
  // opens one without care would hang the test. The ASSERT ends this helper but not the calling
  // test.
  void MakePipe(std::string_view name) {
    ASSERT_EQ(::mkfifo((folder_ / name).c_str(), 0600), 0) << name;
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "preferences.txt";
  std::vector<std::string> log_;
};

// Nothing that sits where a save puts its files keeps the save from landing; what sits there is
// left alone, and a last good copy that cannot be kept is one log line for a run of saves.
struct ObstacleCase {
  const char* name;
  // A name inside the test's folder, where the obstacle is placed before the store opens.
  const char* at;
  bool pipe;         // a named pipe there instead of a folder holding a file
  const char* log;   // a part of the one log line; null when the saves say nothing
  bool backup_kept;  // whether the last good copy still follows the saves
};

// StoreFiles already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class SavingPastObstacles : public StoreFiles, public testing::WithParamInterface<ObstacleCase> {};

TEST_P(SavingPastObstacles, SavesTheCurrentFileAnyway) {
  const ObstacleCase& c = GetParam();
  WriteBytes(file_, TextOf(Older()));
  if (c.pipe) {
    MakePipe(c.at);
  } else {
    std::filesystem::create_directory(folder_ / c.at);
    // A file inside lets the test notice if the folder was removed, replaced or emptied.
    WriteBytes(folder_ / c.at / "kept", "someone's");
  }
  {
    auto store = Open();
    EXPECT_EQ(store->Entries(), Older());
    store->SetInt("first", 1);
    // Flushing after each change keeps the two from being merged into one save. The last good copy
    // needs a second save to move on to the result of the first.
    EXPECT_TRUE(store->Flush());
    store->SetInt("second", 2);
    EXPECT_TRUE(store->Flush());
  }
  PreferenceMap expected = Older();
  expected.emplace("first", 1);
  expected.emplace("second", 2);
  EXPECT_EQ(ParsePreferences(ReadBytes(file_).value_or("")).entries, expected);
  if (c.log != nullptr) {
    EXPECT_THAT(log_, testing::ElementsAre(HasSubstr(c.log)));
  } else {
    EXPECT_THAT(log_, IsEmpty());
  }
  // The last good copy trails by one save: the current file holds the older entries with "first"
  // and "second", the copy just those with "first".
  expected.erase("second");
  const std::filesystem::path backup = folder_ / "preferences.txt.bak";
  // The check for a regular file comes first because && then skips the read. Reading a pipe left
  // at this path could block.
  EXPECT_EQ(std::filesystem::is_regular_file(backup) &&
                ParsePreferences(ReadBytes(backup).value_or("")).entries == expected,
            c.backup_kept);
  if (!c.pipe) {
    EXPECT_EQ(ReadBytes(folder_ / c.at / "kept"), "someone's");
  }
  // Nothing half-made is left beside them.
  EXPECT_THAT(Names(folder_), testing::Each(testing::Not(HasSubstr(".new."))));
}

// A file cannot be renamed over a folder, so a folder at .bak costs the last good copy and gives
// the log line. Renaming over a pipe works, so that row keeps the copy and stays quiet.
INSTANTIATE_TEST_SUITE_P(
    Files, SavingPastObstacles,
    testing::Values(
        ObstacleCase{"FolderAtTheLastGoodCopy", "preferences.txt.bak", false,
                     "Preferences: saved preferences.txt, but could not keep the last good copy "
                     "(cannot rename preferences.txt.bak.new to preferences.txt.bak: Is a "
                     "directory)",
                     false},
        ObstacleCase{"FolderAtTheNewFile", "preferences.txt.new", false, nullptr, true},
        ObstacleCase{"FolderAtTheNewLastGoodCopy", "preferences.txt.bak.new", false, nullptr, true},
        ObstacleCase{"PipeAtTheNewFile", "preferences.txt.new", true, nullptr, true},
        ObstacleCase{"PipeAtTheLastGoodCopy", "preferences.txt.bak", true, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFiles, PipesAreDamagedFilesAndNeverWaitedFor) {
  MakePipe("preferences.txt");
  WriteBytes(folder_ / "preferences.txt.bak", TextOf(Older()));
  // No process writes to the pipe, so a store that opened it and waited would hang here instead of
  // failing.
  EXPECT_EQ(Open()->Entries(), Older());
  EXPECT_THAT(log_, testing::ElementsAre(
                        "Preferences: preferences.txt is damaged (not a regular file), kept as "
                        "preferences.txt.damaged; using the last good copy"));

  log_.clear();
  // Clears the first half of the test. Removing a name that does not exist is no error for
  // std::filesystem::remove.
  for (const char* name : {"preferences.txt", "preferences.txt.bak", "preferences.txt.damaged"})
    std::filesystem::remove(folder_ / name);
  MakePipe("preferences.txt.bak");
  EXPECT_THAT(Open()->Entries(), IsEmpty());
  EXPECT_THAT(log_, testing::ElementsAre(HasSubstr(
                        "is missing; the last good copy is damaged too (not a regular file)")));
}

TEST_F(StoreFiles, SetAsideNamesNeverRunOutAndOnlyTheNewestThreeStay) {
  // Together with the loop this plants a thousand names, the plain one and .1 to .999. The next
  // copy takes the number after the highest, 1000, and then just 998, 999 and 1000 stay.
  WriteBytes(folder_ / "preferences.txt.damaged", "0");
  for (int i = 1; i <= 999; ++i)
    WriteBytes(folder_ / ("preferences.txt.damaged." + std::to_string(i)), std::to_string(i));
  WriteBytes(file_, "junk");
  WriteBytes(folder_ / "preferences.txt.bak", TextOf(Older()));
  // The junk is moved away here, yet the listing below has preferences.txt again: the recovered
  // entries are written back although nothing was set.
  EXPECT_EQ(Open()->Entries(), Older());
  EXPECT_THAT(log_, testing::ElementsAre(HasSubstr(
                        "is damaged (bad header), kept as preferences.txt.damaged.1000; using the "
                        "last good copy")));
  EXPECT_THAT(Names(folder_),
              testing::UnorderedElementsAre(
                  "preferences.txt", "preferences.txt.bak", "preferences.txt.damaged.998",
                  "preferences.txt.damaged.999", "preferences.txt.damaged.1000"));
  EXPECT_EQ(ReadBytes(folder_ / "preferences.txt.damaged.1000"), "junk");
  // The junk had already been moved when the recovered entries were saved, so no earlier current
  // file took the place of this copy.
  EXPECT_EQ(ReadBytes(folder_ / "preferences.txt.bak"), TextOf(Older()));
}

TEST_F(StoreFiles, ADamagedFileLeftInPlaceNeverBecomesTheLastGoodCopy) {
  // A name past the last number a set-aside copy takes leaves no name for the next.
  WriteBytes(folder_ / "preferences.txt.damaged.999999999", "");
  WriteBytes(file_, "junk");
  WriteBytes(folder_ / "preferences.txt.bak", TextOf(Older()));
  {
    auto store = Open();
    EXPECT_EQ(store->Entries(), Older());
    EXPECT_THAT(log_, testing::ElementsAre(HasSubstr(
                          "is damaged (bad header), could not set it aside (no free name left for "
                          "preferences.txt.damaged); using the last good copy")));
    // Writes the recovered entries over the junk that could not be moved out of the way.
    ASSERT_TRUE(store->Flush());
  }
  // A save normally turns the file it replaces into the last good copy. Here that would put "junk"
  // over the one sound copy, so this save must leave the copy as it was.
  EXPECT_EQ(ReadBytes(folder_ / "preferences.txt.bak"), TextOf(Older()));
  EXPECT_EQ(ReadBytes(file_), TextOf(Older()));
}

// A folder that cannot hold the file is not a damaged file: the log line says what is wrong.
struct UnreachableCase {
  const char* name;
  std::string folder;  // under the test's folder; "plain-file" is made a file
  // The system's own error text, expected for both copies in the loading line and once more in the
  // saving line.
  const char* reason;
};

class UnreachableFolder : public testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableFolder, IsReportedForWhatItIs) {
  TempFolder root;
  // A plain file used as a folder in the path makes opening anything below it fail with "Not a
  // directory".
  WriteBytes(root / "plain-file", "");
  std::vector<std::string> log;
  {
    PreferenceStore store(
        std::make_unique<AtomicTextFile>(root / GetParam().folder / "preferences.txt"),
        [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_THAT(store.Entries(), IsEmpty());
    store.SetInt("a", 1);
    // The change stays in memory, and Flush has to report that it did not reach the disk.
    EXPECT_FALSE(store.Flush());
  }
  const std::string reason = GetParam().reason;
  // One line comes from loading and one from saving. The store is gone by now, so a repeated
  // report of the same failure while closing would show up as a third.
  ASSERT_THAT(log, SizeIs(2));
  // Both copies sit in the same unreachable folder, so the same reason appears twice. Neither is
  // called damaged, and no set-aside is mentioned.
  EXPECT_EQ(log[0],
            "Preferences: preferences.txt cannot be read (cannot open preferences.txt: " + reason +
                "); the last good copy cannot be read either (cannot open "
                "preferences.txt.bak: " +
                reason + "); starting from defaults");
  EXPECT_THAT(log[1], HasSubstr("could not save preferences.txt (cannot create "
                                "preferences.txt.new: " +
                                reason + ")"));
}

// The 300-character name is over the 255-byte limit that common Linux file systems put on one path
// component.
INSTANTIATE_TEST_SUITE_P(
    Folders, UnreachableFolder,
    testing::Values(UnreachableCase{"DataFolderIsAFile", "plain-file", "Not a directory"},
                    UnreachableCase{"OverLongName", std::string(300, 'n'), "File name too long"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
