/*
 * Checks the local analytics, app-event and share clients by what they leave behind: JSON lines on
 * disk, the test world's log, clipboard text and callbacks. The analytics and app-events clients
 * write through one shared EventLogFile, so their records stand in a single file in call order,
 * and a user id set on the first also shows on the second's lines. Log lines can be read back
 * straight after the call, while callbacks wait for a world frame: a test makes the call, checks
 * that nothing was heard, steps the world and looks again. The fixture supplies a private folder
 * and a fixed clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/ui/label.h"
#include "platform/local/event_log_file.h"
#include "platform/local/local_analytics_client.h"
#include "platform/local/local_app_events_client.h"
#include "platform/local/local_share_client.h"
#include "tests/engine/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class LocalClientsTest : public ::testing::Test {
 protected:
  LocalClientsTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests running side by side in separate processes out
    // of each other's files.
    folder_ = fs::temp_directory_path() /
              ("starbore_local_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // A killed run may leave a folder behind, and process ids come round again; since the event
    // file is appended to, old lines would upset the counts.
    fs::remove_all(folder_);
    // Every part but the year has a single digit, so the expected 2024-03-05T09:07:03 also proves
    // the zero padding.
    world_->SetNowSource([] { return DateTime{2024, 3, 5, 9, 7, 3}; });
  }
  ~LocalClientsTest() override { fs::remove_all(folder_); }

  // Parses each line on its own, so a cut or blank line throws and fails the test. A file that
  // does not exist gives an empty list, which the size checks then catch.
  std::vector<Json> Lines(const fs::path& path) const {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
      lines.push_back(Json::parse(line));
    return lines;
  }

  fs::path folder_;
  testing::TestWorld world_;
};

TEST_F(LocalClientsTest, EventLinesParseBackWithTheirTypes) {
  platform::local::EventLogFile file(world_.world(), folder_ / "data");
  platform::local::LocalAnalyticsClient analytics(world_.world(), file);
  platform::local::LocalAppEventsClient app_events(world_.world(), file);

  app_events.ActivateApp();
  analytics.SetUserId("05032024090703");
  analytics.SetUserProperty(AnalyticsNames::kSignUpMethod, "desktop");
  analytics.LogEvent(AnalyticsNames::kLevelUp, {{AnalyticsNames::kLevel, std::int64_t{5}},
                                                {AnalyticsNames::kCharacter, "mrspoon"},
                                                {"hit_accuracy", 3.14f}});
  // No sum here and 2.5 in the next call: the key must be written both times, as null and as a
  // number.
  app_events.LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                         {{"fb_content_id", "end_game"}, {"fb_success", "7"}});
  app_events.LogAppEvent("purchase", 2.5, {});
  analytics.SetCollectionEnabled(false);
  analytics.LogEvent("dropped", {});
  analytics.SetCollectionEnabled(true);
  // The first value needs more than 32 bits, and the second has no fraction, so it only parses
  // back as a float if it is written with its decimal point.
  analytics.LogEvent("end_game", {{"checkPoint", std::int64_t{1} << 40}, {"ratio", 2.0}});

  const std::vector<Json> lines = Lines(folder_ / "data" / "analytics.jsonl");
  // Six events were logged; the one sent while collection was off must be missing, and those after
  // it must be back.
  ASSERT_EQ(lines.size(), 5u);
  for (const Json& line : lines)
    EXPECT_EQ(line["time"], "2024-03-05T09:07:03");

  EXPECT_EQ(lines[0]["source"], "appevents");
  EXPECT_EQ(lines[0]["event"], "activate_app");
  EXPECT_EQ(lines[0]["user_id"], "") << "written before the identifier was set";

  const Json& level_up = lines[1];
  EXPECT_EQ(level_up["source"], "analytics");
  EXPECT_EQ(level_up["event"], "level_up");
  EXPECT_EQ(level_up["user_id"], "05032024090703");
  EXPECT_EQ(level_up["user_properties"], Json({{"sign_up_method", "desktop"}}));
  const Json& params = level_up["params"];
  // The ordered JSON type keeps the file's key order, so this compares the order of writing with
  // that of the call. The default type would sort the keys and put character first.
  std::vector<std::string> names;
  for (const auto& [key, value] : params.items())
    names.push_back(key);
  EXPECT_EQ(names, (std::vector<std::string>{"level", "character", "hit_accuracy"}));
  EXPECT_TRUE(params["level"].is_number_integer());
  EXPECT_EQ(params["level"].get<std::int64_t>(), 5);
  EXPECT_TRUE(params["character"].is_string());
  EXPECT_TRUE(params["hit_accuracy"].is_number_float());
  EXPECT_EQ(params["hit_accuracy"].get<double>(), double{3.14f}) << "the widened float, exactly";

  EXPECT_EQ(lines[2]["params"], Json({{"fb_content_id", "end_game"}, {"fb_success", "7"}}));
  EXPECT_TRUE(lines[2]["value_to_sum"].is_null());
  EXPECT_EQ(lines[2]["user_id"], "05032024090703") << "app events carry the install's id too";
  EXPECT_EQ(lines[3]["value_to_sum"].get<double>(), 2.5);

  const Json& end_game = lines[4];
  EXPECT_EQ(end_game["event"], "end_game");
  EXPECT_EQ(end_game["params"]["checkPoint"].get<std::int64_t>(), std::int64_t{1} << 40);
  EXPECT_TRUE(end_game["params"]["ratio"].is_number_float()) << "2.0 stays a double";
  EXPECT_TRUE(world_.log().empty());
}

// A data folder that cannot be made (its parent is a plain file): one log line for the run of
// failures, none for the calls themselves, and writing resumes once the folder can be made.
TEST_F(LocalClientsTest, AnUnwritableFolderIsOneLogLine) {
  fs::create_directories(folder_);
  const fs::path blocker = folder_ / "blocker";
  // The temporary stream closes at the end of this statement, so the plain file is on disk before
  // anything tries to make a folder beneath it.
  std::ofstream(blocker) << "not a folder";
  platform::local::EventLogFile file(world_.world(), blocker / "data");
  platform::local::LocalAnalyticsClient analytics(world_.world(), file);
  platform::local::LocalAppEventsClient app_events(world_.world(), file);

  analytics.LogEvent("end_game", {{"checkPoint", 3}});
  app_events.ActivateApp();
  analytics.LogEvent("buy_ball", {{"ball", 2}});
  ASSERT_EQ(world_.log().size(), 1u);
  EXPECT_THAT(world_.log()[0],
              ::testing::StartsWith("Analytics: cannot write " +
                                    (blocker / "data" / "analytics.jsonl").string()));

  // The next event has to create both blocker and data, so a failed attempt must not be remembered
  // as final. One line is then expected: the three events that failed earlier are lost, not
  // queued.
  fs::remove(blocker);
  analytics.LogEvent("end_game", {{"checkPoint", 4}});
  ASSERT_EQ(Lines(blocker / "data" / "analytics.jsonl").size(), 1u);
  EXPECT_EQ(world_.log().size(), 1u);

  // A new failure after a good write is news again.
  fs::remove_all(blocker);
  std::ofstream(blocker) << "not a folder";
  // Two more failures add a single line to the log, taking it from 1 to 2.
  analytics.LogEvent("end_game", {{"checkPoint", 5}});
  analytics.LogEvent("end_game", {{"checkPoint", 6}});
  EXPECT_EQ(world_.log().size(), 2u);
}

TEST_F(LocalClientsTest, AnswersComeAtTheNextFrame) {
  platform::local::EventLogFile file(world_.world(), folder_);
  platform::local::LocalAnalyticsClient analytics(world_.world(), file);
  platform::local::LocalAppEventsClient app_events(world_.world(), file);
  std::vector<std::string> heard;
  analytics.CheckDependencies([&](AnalyticsStatus s) {
    heard.push_back(s == AnalyticsStatus::kAvailable ? "available" : "unavailable");
  });
  std::string first_id, second_id, after_reset_id;
  // Both requests are made before a frame runs and must still get the same id.
  analytics.GetInstanceId([&](const std::string& id) { first_id = id; });
  analytics.GetInstanceId([&](const std::string& id) { second_id = id; });
  EXPECT_FALSE(app_events.IsInitialized());
  app_events.Initialize([&] { heard.push_back("initialised"); }, {});
  EXPECT_TRUE(heard.empty());
  world_.Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"available", "initialised"}));
  EXPECT_TRUE(app_events.IsInitialized());
  EXPECT_EQ(first_id.size(), 16u);
  EXPECT_EQ(first_id, second_id);

  // Set just before the reset, so that the empty user_id read at the end can only come from
  // ResetData.
  analytics.SetUserId("05032024090703");
  analytics.ResetData();
  analytics.GetInstanceId([&](const std::string& id) { after_reset_id = id; });
  world_.Frames(1);
  EXPECT_NE(after_reset_id, first_id);
  analytics.LogEvent("after_reset", {});
  EXPECT_EQ(Lines(file.path()).back()["user_id"], "");
}

TEST_F(LocalClientsTest, ShareCopiesTextAndLinkToTheClipboard) {
  struct Case {
    std::string text, link;
    bool clipboard_works;
    std::string copied;
    ShareResultCode code;
  };
  // The text and link are joined by one space only when both are present. In the last row the
  // clipboard function receives the text but reports failure, which changes the code and not the
  // text.
  const std::vector<Case> cases = {
      {"I reached 17", "https://store/app", true, "I reached 17 https://store/app",
       ShareResultCode::kDone},
      {"I reached 17", "", true, "I reached 17", ShareResultCode::kDone},
      {"", "https://store/app", true, "https://store/app", ShareResultCode::kDone},
      {"I reached 17", "https://store/app", false, "I reached 17 https://store/app",
       ShareResultCode::kUndetermined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + "|" + c.link);
    std::string clipboard;
    platform::local::LocalShareClient share(world_.world(), [&](const std::string& text) {
      clipboard = text;
      return c.clipboard_works;
    });
    bool closed = false;
    share.Share(c.text, c.link, [&](const ShareResult& r) {
      closed = true;
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.error.empty(), c.clipboard_works);
    });
    EXPECT_EQ(clipboard, c.copied);
    EXPECT_FALSE(closed);
    // The frame has to run inside the loop, because the callback refers to locals of this pass.
    world_.Frames(1);
    EXPECT_TRUE(closed);
  }

  platform::local::LocalShareClient no_clipboard(world_.world(), {});
  ShareResult result;
  no_clipboard.Share("text", "link", [&](const ShareResult& r) { result = r; });
  world_.Frames(1);
  EXPECT_EQ(result.code, ShareResultCode::kUndetermined);
  EXPECT_EQ(result.error, "the clipboard is not available");
}

TEST_F(LocalClientsTest, AShareToTheClipboardSaysSoForAFewSecondsOnTopOfTheGame) {
  int asked = 0;
  // A different answer from the second call on shows that the text is asked for at each notice and
  // not kept from the first.
  const auto notice_text = [&] { return ++asked == 1 ? std::string("Copied") : "Скопировано"; };
  bool works = true;
  platform::local::LocalShareClient share(
      world_.world(), [&](const std::string&) { return works; }, notice_text);
  // Looks the label up afresh each time, since the notice comes and goes; null means that none is
  // up.
  const auto notice = [&]() -> Label* {
    Object* root = world_->FindByPath("ShareNotice");
    return root ? root->FindDescendant("Face/Text")->GetComponent<Label>() : nullptr;
  };
  const auto frames = [&](double seconds) { world_.Frames(static_cast<int>(seconds * 60)); };
  world_->time().SetTimeScale(0);  // real seconds count, whatever the run's clock does

  share.Share("I reached 17", "", {});
  ASSERT_NE(notice(), nullptr);
  EXPECT_EQ(notice()->text, "Copied");
  EXPECT_FALSE(notice()->rich_text);
  EXPECT_EQ(world_->FindByPath("ShareNotice")->scene(), nullptr) << "kept across scenes";
  frames(2);
  share.Share("I reached 18", "", {});  // the second share starts the time again
  EXPECT_EQ(notice()->text, "Скопировано");
  // Four seconds after the first share and two after the second, the notice is still up; one
  // second later it is gone. It therefore lasts more than two and at most three seconds, and
  // without the restart it would already be missing here.
  frames(2);
  EXPECT_NE(notice(), nullptr);
  frames(1);
  EXPECT_EQ(notice(), nullptr);

  works = false;
  share.Share("I reached 19", "", {});
  EXPECT_EQ(notice(), nullptr) << "nothing was copied";
  // Still 2 after three shares: the failed one did not even ask for the text.
  EXPECT_EQ(asked, 2);
}

TEST_F(LocalClientsTest, TheEventRecordMovesAsideBeforeALineWouldTakeItPastItsLimit) {
  constexpr std::uintmax_t kLimit = 2000;
  const fs::path data = folder_ / "data";
  const auto log_events = [&](platform::local::EventLogFile& file, int from, int to) {
    for (int i = from; i < to; ++i)
      file.Append("analytics", "event", {{"n", std::int64_t{i}}});
  };
  {
    // The inner scope ends this file object before another opens the same folder, as a restart
    // would.
    platform::local::EventLogFile file(world_.world(), data, kLimit);
    log_events(file, 0, 40);
  }
  // A later launch finds the file as big as it is: the first lines it writes may move it aside.
  platform::local::EventLogFile file(world_.world(), data, kLimit);
  log_events(file, 40, 60);

  const std::vector<Json> newer = Lines(file.path());
  const std::vector<Json> older = Lines(file.older_path());
  EXPECT_LE(fs::file_size(file.path()), kLimit);
  EXPECT_LE(fs::file_size(file.older_path()), kLimit);
  ASSERT_FALSE(newer.empty());
  ASSERT_FALSE(older.empty());
  // Both files together end with the newest lines, one after the other, none cut.
  std::vector<Json> all = older;
  all.insert(all.end(), newer.begin(), newer.end());
  // The last number is pinned to 59 and the loop below requires steps of one, so a lost, repeated
  // or swapped line fails. The first number is left open: the two files hold at most 4000 bytes
  // together, so the earliest lines may be gone.
  EXPECT_EQ(all.back()["params"]["n"], 59);
  for (std::size_t i = 1; i < all.size(); ++i)
    EXPECT_EQ(all[i]["params"]["n"], all[i - 1]["params"]["n"].get<int>() + 1);
  EXPECT_TRUE(world_.log().empty());
}

}  // namespace
}  // namespace engine
