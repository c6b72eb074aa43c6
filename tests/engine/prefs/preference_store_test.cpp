/*
 * Runs PreferenceStore against an in-memory file to check typed reads and writes, the write
 * observer, which frames get saved, reloading, failed saves and the size limits. The StoreTest
 * cases run once per write mode. The store owns the file object while the test shares its State,
 * through which it presets contents, makes saves fail and reads what was written. In background
 * mode a save happens on another thread, so a test waits with Flush, WaitForSaves or the store's
 * destruction before it looks for one. The plain tests at the end pin down what differs between
 * the modes, and recovery from the last good copy.
 */
#include "engine/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/prefs/preference_format.h"
#include "tests/engine/prefs/memory_preference_file.h"

namespace engine {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Fails the test on a parse error but still returns the entries. The explicit move is needed
// because a member of a local is not moved implicitly on return.
PreferenceMap Parsed(const std::string& text) {
  ParsedPreferences parsed = ParsePreferences(text);
  EXPECT_EQ(parsed.error, "");
  return std::move(parsed.entries);
}

// Gives the exact bytes a save should produce, since the tests compare saved text as a whole.
std::string TextOf(const PreferenceMap& entries) {
  std::string text;
  SerialisePreferences(entries, text);
  return text;
}

class StoreTest : public testing::TestWithParam<PreferenceWriteMode> {
 protected:
  std::unique_ptr<PreferenceStore> Open() {
    return std::make_unique<PreferenceStore>(
        std::make_unique<MemoryPreferenceFile>(state_),
        [this](std::string_view line) { log_.emplace_back(line); }, GetParam());
  }

  // Shared with the file object that the store owns, so the saved contents can still be read after
  // the store is gone.
  std::shared_ptr<MemoryPreferenceFile::State> state_ =
      std::make_shared<MemoryPreferenceFile::State>();
  std::vector<std::string> log_;
};

INSTANTIATE_TEST_SUITE_P(Modes, StoreTest,
                         testing::Values(PreferenceWriteMode::kBackgroundThread,
                                         PreferenceWriteMode::kSynchronous),
                         [](const auto& info) {
                           return info.param == PreferenceWriteMode::kSynchronous ? "Synchronous"
                                                                                  : "Background";
                         });

TEST_P(StoreTest, AbsentKeysAndOtherTypesReadAsZeroValues) {
  auto store = Open();
  store->SetInt("int", 7);
  store->SetFloat("float", 2.5f);
  store->SetString("string", "text");
  EXPECT_EQ(store->GetInt("int"), 7);
  EXPECT_EQ(store->GetFloat("float"), 2.5f);
  EXPECT_EQ(store->GetString("string"), "text");
  // There is no conversion between types: the key holding 2.5 reads as int 0, not 2.
  for (const char* key : {"absent", "float", "string"})
    EXPECT_EQ(store->GetInt(key), 0) << key;
  for (const char* key : {"absent", "int", "string"})
    EXPECT_EQ(store->GetFloat(key), 0.0f) << key;
  for (const char* key : {"absent", "int", "float"})
    EXPECT_EQ(store->GetString(key), "") << key;
  EXPECT_THAT(log_, IsEmpty());
}

TEST_P(StoreTest, SetReplacesValueAndType) {
  auto store = Open();
  store->SetInt("k", 1);
  store->SetString("k", "now a string");
  EXPECT_EQ(store->GetInt("k"), 0);
  EXPECT_EQ(store->GetString("k"), "now a string");
  store->SetFloat("k", -1.5f);
  EXPECT_EQ(store->GetString("k"), "");
  EXPECT_EQ(store->GetFloat("k"), -1.5f);
  // A key has one slot whatever its type, so three writes of different types leave a single entry.
  EXPECT_EQ(store->Entries(), (PreferenceMap{{"k", -1.5f}}));
}

TEST_P(StoreTest, ObserverSeesEveryWriteInOrder) {
  auto store = Open();
  std::vector<std::pair<std::string, PreferenceValue>> writes;
  // Set before the first write, as the test expects to see all of them. EndFrame adds no call of
  // its own: five writes give five records.
  store->SetWriteObserver([&](std::string_view key, const PreferenceValue& value) {
    writes.emplace_back(std::string(key), value);
  });
  store->SetInt("a", 1);
  store->SetInt("a", 1);  // unchanged values are writes too
  store->SetFloat("b", 0.5f);
  store->SetString("a", "x");
  store->EndFrame();
  store->SetInt("b", 3);
  EXPECT_THAT(
      writes,
      ElementsAre(std::pair("a"s, PreferenceValue(1)), std::pair("a"s, PreferenceValue(1)),
                  std::pair("b"s, PreferenceValue(0.5f)), std::pair("a"s, PreferenceValue("x"s)),
                  std::pair("b"s, PreferenceValue(3))));
}

TEST_P(StoreTest, LoadsTheStoredEntries) {
  // Must be set before Open, because the store loads in its constructor.
  state_->current = TextOf({{"volume", 0.25f}, {"name", "Zoë"s}, {"best", 1200}});
  auto store = Open();
  EXPECT_EQ(store->GetFloat("volume"), 0.25f);
  EXPECT_EQ(store->GetString("name"), "Zoë");
  EXPECT_EQ(store->GetInt("best"), 1200);
  EXPECT_THAT(store->Entries(), SizeIs(3));
  EXPECT_THAT(log_, IsEmpty());
  EXPECT_THAT(state_->Saves(), IsEmpty());
}

// Flush after a frame waits for what that frame committed and commits nothing itself, so it shows
// whether the frame committed.
TEST_P(StoreTest, EndFrameSavesOnlyFramesWithChanges) {
  auto store = Open();
  store->EndFrame();
  ASSERT_TRUE(store->Flush());
  EXPECT_THAT(state_->Saves(), IsEmpty());

  store->SetInt("a", 1);
  store->EndFrame();
  // Waiting here rather than flushing proves that EndFrame committed the change by itself; Flush
  // would have committed it too and hidden a failure.
  ASSERT_TRUE(state_->WaitForSaves(1));
  store->EndFrame();
  store->SetInt("a", 1);  // the value it already holds: nothing to save
  store->EndFrame();
  ASSERT_TRUE(store->Flush());
  EXPECT_THAT(state_->Saves(), ElementsAre(TextOf({{"a", 1}})));

  store->SetInt("a", 1);
  store->SetFloat("b", 2.0f);
  store->EndFrame();
  ASSERT_TRUE(state_->WaitForSaves(2));
  // A save holds the whole map, so the unchanged key is written along with the new one.
  EXPECT_EQ(state_->Saves()[1], TextOf({{"a", 1}, {"b", 2.0f}}));
}

TEST_P(StoreTest, FloatChangesAreSeenByTheirBits) {
  auto store = Open();
  store->SetFloat("f", 0.0f);
  store->EndFrame();
  ASSERT_TRUE(state_->WaitForSaves(1));
  // Negative zero equals zero under ==, so comparing values would miss this change; the bits
  // differ in the sign. Writing the same bits again below must not cause a third save.
  store->SetFloat("f", -0.0f);
  store->EndFrame();
  ASSERT_TRUE(state_->WaitForSaves(2));
  store->SetFloat("f", -0.0f);
  store->EndFrame();
  ASSERT_TRUE(store->Flush());
  EXPECT_THAT(state_->Saves(), SizeIs(2));
}

TEST_P(StoreTest, FlushSavesChangesNotYetCommitted) {
  auto store = Open();
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(Parsed(*state_->current), (PreferenceMap{{"a", 1}}));
  // Nothing has changed since the first Flush, so this one succeeds without saving again.
  ASSERT_TRUE(store->Flush());
  EXPECT_THAT(state_->Saves(), SizeIs(1));
}

TEST_P(StoreTest, DestructionSavesWhatIsLeft) {
  {
    auto store = Open();
    store->SetString("name", "last words");
  }
  EXPECT_EQ(Parsed(*state_->current), (PreferenceMap{{"name", "last words"s}}));
}

TEST_P(StoreTest, ReloadReadsTheStoreAndDropsUncommittedChanges) {
  auto store = Open();
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Flush());
  store->SetInt("a", 2);
  // Load must also forget that there was a change to save. The Flush below would otherwise write a
  // second time, and the count of saves would be 2.
  store->Load();
  EXPECT_EQ(store->GetInt("a"), 1);
  ASSERT_TRUE(store->Flush());
  EXPECT_THAT(state_->Saves(), SizeIs(1));
}

TEST_P(StoreTest, FailedSavesAreLoggedOnceAndSucceedLater) {
  auto store = Open();
  state_->fail_saves_with = "disk full";
  store->SetInt("a", 1);
  store->EndFrame();
  EXPECT_FALSE(store->Flush());
  store->SetInt("a", 2);
  store->EndFrame();
  EXPECT_FALSE(store->Flush());
  // Two saves failed but only the first is logged, so a full disk does not fill the log with one
  // line per frame.
  EXPECT_THAT(log_, ElementsAre(HasSubstr("could not save memory.txt (disk full)")));

  state_->fail_saves_with.clear();
  // Nothing was set since the last failure, so the store has to remember that a = 2 is still
  // unsaved and try it again here.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(Parsed(*state_->current), (PreferenceMap{{"a", 2}}));
  EXPECT_THAT(log_, SizeIs(1));
}

TEST_P(StoreTest, RefusesWritesBeyondTheLimits) {
  auto store = Open();
  int observed = 0;
  store->SetWriteObserver([&](std::string_view, const PreferenceValue&) { ++observed; });
  // One byte over the limit: the message says 257 bytes for a limit of 256, and the string below
  // has 16385 for a limit of 16384.
  store->SetInt(std::string(kMaxPreferenceKeyBytes + 1, 'k'), 1);
  store->SetString("long", std::string(kMaxPreferenceStringBytes + 1, 'x'));
  for (std::size_t i = 0; i < kMaxPreferenceEntries; ++i)
    store->SetInt(std::to_string(i), 1);
  store->SetInt("one too many", 1);
  // Refused writes do not reach the observer, so the two oversized ones and the last key leave the
  // count at the limit.
  EXPECT_EQ(observed, static_cast<int>(kMaxPreferenceEntries));
  EXPECT_THAT(store->Entries(), SizeIs(kMaxPreferenceEntries));
  EXPECT_THAT(log_, ElementsAre(HasSubstr("refused a key of 257 bytes"),
                                HasSubstr("refused to store long: a string of 16385 bytes"),
                                HasSubstr("refused to add one too many")));
  // The longest accepted key and string still fit.
  store->SetString("0", std::string(kMaxPreferenceStringBytes, '\n'));
  // The store is full, yet replacing the value of an existing key is still allowed. The string is
  // all newlines, which also end lines in the file format, so the parse below shows that they
  // survive the round trip.
  EXPECT_EQ(store->GetString("0").size(), kMaxPreferenceStringBytes);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(Parsed(*state_->current), store->Entries());
}

TEST(PreferenceStore, SynchronousModeSavesOnTheCallingThreadBeforeEndFrameReturns) {
  auto state = std::make_shared<MemoryPreferenceFile::State>();
  PreferenceStore store(std::make_unique<MemoryPreferenceFile>(state), nullptr,
                        PreferenceWriteMode::kSynchronous);
  store.SetInt("a", 1);
  store.EndFrame();
  // No Flush comes before this check: in this mode the save is complete when EndFrame returns.
  EXPECT_THAT(state->Saves(), ElementsAre(TextOf({{"a", 1}})));
  EXPECT_THAT(state->save_threads, ElementsAre(std::this_thread::get_id()));
}

TEST(PreferenceStore, BackgroundModeSavesOffTheFrameAndSkipsSupersededSnapshots) {
  auto state = std::make_shared<MemoryPreferenceFile::State>();
  PreferenceStore store(std::make_unique<MemoryPreferenceFile>(state), nullptr);
  state->hold_saves = true;
  store.SetInt("frame", 1);
  store.EndFrame();
  // Makes sure the writer has already taken frame 1. Without this wait, a later frame could
  // replace it first and the saves would no longer be 1 and 4.
  state->WaitForSavesStarted(1);
  // The first save is stuck on the disk; the frames go on regardless.
  for (int frame = 2; frame <= 4; ++frame) {
    store.SetInt("frame", frame);
    store.EndFrame();
  }
  // Has to come before Flush, which would otherwise wait for a save that is being held.
  state->Release();
  ASSERT_TRUE(store.Flush());
  // Frames 2 and 3 were replaced while the first save was stuck, so only the newest snapshot
  // follows it.
  EXPECT_THAT(state->Saves(), ElementsAre(TextOf({{"frame", 1}}), TextOf({{"frame", 4}})));
  for (const std::thread::id id : state->save_threads)
    EXPECT_NE(id, std::this_thread::get_id());
}

TEST(PreferenceStore, RecoversFromTheLastGoodCopyAndWritesItBack) {
  auto state = std::make_shared<MemoryPreferenceFile::State>();
  state->current = "garbage";
  state->last_good = TextOf({{"a", 5}});
  std::vector<std::string> log;
  {
    PreferenceStore store(std::make_unique<MemoryPreferenceFile>(state),
                          [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_EQ(store.GetInt("a"), 5);
  }
  // The log is declared outside the scope, so it outlives the store that writes to it.
  EXPECT_THAT(log, ElementsAre("Preferences: memory.txt is damaged (bad header), kept as "
                               "memory.txt.damaged; using the last good copy"));
  // No value was set, so this write comes from the recovery alone: loading from the last good copy
  // leaves the store with something to save.
  EXPECT_EQ(state->current, TextOf({{"a", 5}}));
}

}  // namespace
}  // namespace engine
