/*
 * Runs the file class against a real temporary folder and checks what reads, saves and set-asides
 * leave on disk. Each test makes its own TempFolder and then an AtomicTextFile on a path inside
 * it, so no state passes between tests. WriteBytes and ReadBytes plant and inspect files without
 * going through the class under test. Success shows as an empty error text, and failures come back
 * as a reason in the result.
 */
#include "engine/prefs/atomic_text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using Copy = PreferenceFile::Copy;
using Status = PreferenceFile::ReadStatus;

TEST(AtomicTextFile, SaveReplacesTheFileAndKeepsThePreviousOneAsTheLastGoodCopy) {
  TempFolder folder;
  AtomicTextFile file(folder / "prefs.txt");
  EXPECT_EQ(file.Name(), "prefs.txt");
  EXPECT_EQ(file.Read(Copy::kCurrent, 100).status, Status::kMissing);

  ASSERT_EQ(file.Save("first").error, "");
  EXPECT_EQ(file.Read(Copy::kCurrent, 100).text, "first");
  // The first save found no earlier file to keep, so there is still no last good copy.
  EXPECT_EQ(file.Read(Copy::kLastGood, 100).status, Status::kMissing);

  ASSERT_EQ(file.Save("second").error, "");
  ASSERT_EQ(file.Save("third").error, "");
  const PreferenceFile::ReadResult current = file.Read(Copy::kCurrent, 100);
  EXPECT_EQ(current.status, Status::kOk);
  EXPECT_EQ(current.text, "third");
  EXPECT_EQ(file.Read(Copy::kLastGood, 100).text, "second");

  // Nothing half-made is left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_THAT(names, testing::UnorderedElementsAre("prefs.txt", "prefs.txt.bak"));
}

TEST(AtomicTextFile, ReadRefusesWhatItCannotTakeWhole) {
  TempFolder folder;
  AtomicTextFile file(folder / "prefs.txt");
  WriteBytes(folder / "prefs.txt", std::string(17, 'x'));
  // The limit is inclusive: 17 bytes fail against 16 and pass against 17. A refused read hands
  // back no text, not the first 16 bytes.
  const PreferenceFile::ReadResult too_large = file.Read(Copy::kCurrent, 16);
  EXPECT_EQ(too_large.status, Status::kFailed);
  EXPECT_EQ(too_large.error, "larger than 16 bytes");
  EXPECT_EQ(too_large.text, "");
  EXPECT_EQ(file.Read(Copy::kCurrent, 17).text, std::string(17, 'x'));

  // A folder at the path exists but holds no text, so the status is kFailed and not kMissing.
  std::filesystem::create_directory(folder / "prefs.txt.bak");
  const PreferenceFile::ReadResult folder_read = file.Read(Copy::kLastGood, 16);
  EXPECT_EQ(folder_read.status, Status::kFailed);
  EXPECT_EQ(folder_read.error, "not a regular file");
}

TEST(AtomicTextFile, SetAsideNeverReusesAName) {
  TempFolder folder;
  AtomicTextFile file(folder / "prefs.txt");
  for (const char* text : {"one", "two", "three"}) {
    WriteBytes(folder / "prefs.txt", text);
    EXPECT_EQ(file.SetAside(Copy::kCurrent).error, "");
  }
  // The last good copy has its own series of names, so the three taken by the current file do not
  // push it to a number.
  WriteBytes(folder / "prefs.txt.bak", "four");
  const PreferenceFile::SetAsideResult last_good = file.SetAside(Copy::kLastGood);
  EXPECT_EQ(last_good.kept_as, "prefs.txt.bak.damaged");
  EXPECT_EQ(ReadBytes(folder / "prefs.txt.damaged"), "one");
  EXPECT_EQ(ReadBytes(folder / "prefs.txt.damaged.1"), "two");
  EXPECT_EQ(ReadBytes(folder / "prefs.txt.damaged.2"), "three");
  EXPECT_EQ(ReadBytes(folder / "prefs.txt.bak.damaged"), "four");
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.txt"));
  // The file was moved away above, so there is nothing to set aside, and that counts as an error.
  EXPECT_NE(file.SetAside(Copy::kCurrent).error, "");
}

TEST(AtomicTextFile, SetAsideKeepsTheNewestThreeCopies) {
  TempFolder folder;
  AtomicTextFile file(folder / "prefs.txt");
  std::filesystem::create_directory(folder / "prefs.txt");
  EXPECT_EQ(file.SetAside(Copy::kCurrent).kept_as, "prefs.txt.damaged");
  // The folder took the plain .damaged name, so these four take .1 to .4. With "five" in place
  // there are four files, and the oldest, "two" in .1, is dropped.
  for (const char* text : {"two", "three", "four", "five"}) {
    WriteBytes(folder / "prefs.txt", text);
    EXPECT_EQ(file.SetAside(Copy::kCurrent).error, "");
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // A folder set aside is its owner's to remove; only files go.
  EXPECT_THAT(names, testing::UnorderedElementsAre("prefs.txt.damaged", "prefs.txt.damaged.2",
                                                   "prefs.txt.damaged.3", "prefs.txt.damaged.4"));
  EXPECT_EQ(ReadBytes(folder / "prefs.txt.damaged.4"), "five");
}

TEST(AtomicTextFile, CreatesItsFolder) {
  TempFolder folder;
  AtomicTextFile file(folder / "a" / "b" / "prefs.txt");
  // The constructor makes both missing levels, before any save.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b"));
  EXPECT_EQ(file.Save("text").error, "");
  EXPECT_EQ(ReadBytes(folder / "a" / "b" / "prefs.txt"), "text");
}

TEST(AtomicTextFile, SaveReportsWhyItFailed) {
  TempFolder folder;
  WriteBytes(folder / "not-a-folder", "");
  AtomicTextFile file(folder / "not-a-folder" / "prefs.txt");
  EXPECT_THAT(file.Save("text").error,
              testing::HasSubstr("cannot create prefs.txt.new: Not a directory"));
}

}  // namespace
}  // namespace engine
