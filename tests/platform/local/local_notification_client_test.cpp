/*
 * Takes the reminder schedule through several launches on one data folder, each launch being a new
 * client that reads what the last one saved. Time is passed in through DeliverDue, so nothing
 * waits on a real clock. Log lines and shown titles gather in the fixture across launches, and
 * damage is made by overwriting the files between them.
 */
#include "platform/local/local_notification_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace platform::local {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::NotificationStatus;

const DateTime kLaunch{2025, 3, 10, 12, 0, 0};

// Due the given number of hours after kLaunch: 70 hours from noon on 10 March is 10:00 on 13
// March, the time looked for in the saved file.
engine::Notification Reminder(const std::string& title, int hours) {
  return {title, "text of " + title, "icon_0", "icon_0", kLaunch.PlusSeconds(hours * 3600.0)};
}

class LocalNotificationClientTest : public ::testing::Test {
 protected:
  LocalNotificationClientTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("starbore_reminders_" + std::string(info->name()) + "_" +
                                           std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  ~LocalNotificationClientTest() override { fs::remove_all(folder_); }

  // A launch of the game on the same data folder.
  std::unique_ptr<LocalNotificationClient> Launch() {
    // The callbacks hold this, so a client must not outlive the fixture. log_ and shown_ are not
    // emptied by a new launch; a test that wants a fresh log clears it.
    return std::make_unique<LocalNotificationClient>(
        folder_, [this](std::string_view line) { log_.emplace_back(line); },
        [this](const engine::Notification& n) { shown_.push_back(n.title); });
  }
  fs::path File() const { return folder_ / LocalNotificationClient::kFileName; }

  fs::path folder_;
  std::vector<std::string> log_;
  std::vector<std::string> shown_;
};

TEST_F(LocalNotificationClientTest, TheScheduleLastsAcrossLaunchesAndMovesAsTheGameSays) {
  int first = 0, second = 0;
  {
    // The block ends this client before the next launch, so what that one knows can only come from
    // the folder.
    auto client = Launch();
    client->RegisterChannel({"channel_id", "Default Channel", "Generic notifications",
                             engine::NotificationImportance::kHigh});
    first = client->Schedule(Reminder("first", 22), "channel_id");
    second = client->Schedule(Reminder("second", 48), "channel_id");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
  }
  {
    auto client = Launch();
    EXPECT_EQ(client->Status(first), NotificationStatus::kScheduled);
    EXPECT_EQ(client->Status(second), NotificationStatus::kScheduled);
    EXPECT_EQ(client->Status(99), NotificationStatus::kUnknown);
    // The next launch moves the first one; the second comes due while the game runs.
    client->Update(first, Reminder("first moved", 70), "channel_id");
    // An hour before the second is due, and the first now waits until hour 70, so nothing may be
    // shown.
    client->DeliverDue(kLaunch.PlusSeconds(47 * 3600.0));
    EXPECT_TRUE(shown_.empty());
    client->DeliverDue(kLaunch.PlusSeconds(48 * 3600.0));
    EXPECT_EQ(shown_, std::vector<std::string>{"second"});
    client->DeliverDue(kLaunch.PlusSeconds(49 * 3600.0));
    EXPECT_EQ(shown_.size(), 1u) << "delivered once";
  }
  auto client = Launch();
  EXPECT_EQ(client->Status(first), NotificationStatus::kScheduled);
  EXPECT_EQ(client->Status(second), NotificationStatus::kDelivered);
  client->Update(second, Reminder("too late", 1), "channel_id");  // delivered: not moved
  client->Cancel(second);
  EXPECT_EQ(client->Status(second), NotificationStatus::kUnknown);
  // The second was cancelled, so the highest identifier still in the schedule is the first's. The
  // next number therefore cannot be worked out from the entries that remain.
  const int third = client->Schedule(Reminder("third", 48), "channel_id");
  EXPECT_GT(third, second) << "an identifier is never handed out twice";
  // Both waiting reminders are overdue by now. The third, due at hour 48, goes before the first,
  // due at hour 70, although it was scheduled later.
  client->DeliverDue(kLaunch.PlusSeconds(100 * 3600.0));
  EXPECT_EQ(shown_, (std::vector<std::string>{"second", "third", "first moved"})) << "by due time";
  EXPECT_TRUE(log_.empty()) << log_.front();

  std::ifstream in(File());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"due\": \"2025-03-13T10:00:00\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"channel\": \"channel_id\""), std::string::npos);
}

TEST_F(LocalNotificationClientTest, ADamagedScheduleIsOneLineAndTheLastGoodCopyIsUsed) {
  int first = 0;
  {
    auto client = Launch();
    first = client->Schedule(Reminder("first", 22), "channel_id");
    // Since the copy dates from before this call, it holds only the first reminder, and that is
    // the one asked about after the damage.
    client->Schedule(Reminder("second", 48), "channel_id");  // the first state becomes .bak
  }
  // Cut off in the middle of an entry, so it does not parse. Only the main file is hit; the copy
  // stays whole.
  std::ofstream(File(), std::ios::trunc) << "{\"reminders\": [{\"id\": \"x\"";
  auto client = Launch();
  // No call has been made on the client yet, so the file is read, and the damage reported, during
  // construction.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("is damaged; kept as reminders.json.damaged; the last good copy is used"),
            std::string::npos)
      << log_[0];
  EXPECT_EQ(client->Status(first), NotificationStatus::kScheduled);
  EXPECT_TRUE(fs::exists(folder_ / "reminders.json.damaged"));

  // Valid JSON, but an array where an object is expected. With both files like this there is no
  // good copy to fall back on.
  for (const char* name : {"reminders.json", "reminders.json.bak"})
    std::ofstream(folder_ / name, std::ios::trunc) << "[]";
  log_.clear();
  // The new client is built, and reads the files, before the assignment destroys the old one.
  client = Launch();
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("the schedule starts empty"), std::string::npos) << log_[0];
  EXPECT_EQ(client->Status(first), NotificationStatus::kUnknown);
  // Starting empty must still leave a schedule that takes new reminders.
  EXPECT_GT(client->Schedule(Reminder("again", 22), "channel_id"), 0);
}

TEST_F(LocalNotificationClientTest, ADataFolderThatIsAFileIsReportedAsSuch) {
  fs::create_directories(folder_.parent_path());
  // With a plain file in the folder's place, opening anything below it fails with "Not a
  // directory", which the log has to pass on. The destructor's remove_all deletes a plain file
  // too.
  std::ofstream(folder_) << "not a folder";
  auto client = Launch();
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_[0],
            "Reminders: reminders.json cannot be read (cannot open reminders.json: Not a "
            "directory); the schedule starts empty");
}

}  // namespace
}  // namespace platform::local
