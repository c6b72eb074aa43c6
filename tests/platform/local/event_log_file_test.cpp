// The analytics file when the disk or the folder works against it: lines land whole or not at all,
// and nothing in the file's place can hold the game up.
#include "platform/local/event_log_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/prefs/temp_folder.h"
#include "tests/engine/test_world.h"

namespace platform::local {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Caps the size of files this process writes for as long as it lives, as a full disk would.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

class EventLogFileTest : public ::testing::Test {
 protected:
  engine::TempFolder folder_;
  engine::testing::TestWorld world_;
  EventLogFile file_{world_.world(), folder_.path()};
};

TEST_F(EventLogFileTest, AFullDiskTakesBackThePartOfALineThatFit) {
  file_.Append("analytics", "first", {{"n", std::int64_t{1}}});
  const auto size = std::filesystem::file_size(file_.path());
  {
    FileSizeCap cap(size + 20);
    file_.Append("analytics", "torn", {{"text", std::string(200, 'x')}});
  }
  file_.Append("analytics", "after", {{"n", std::int64_t{2}}});

  const std::vector<std::string> lines = Lines(file_.path());
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines)
    EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_THAT(lines[1], HasSubstr("\"after\""));
  EXPECT_THAT(world_.log(), ElementsAre(HasSubstr("only 20 of")));
}

TEST_F(EventLogFileTest, APipeInTheFilesPlaceIsAnUnwritableFile) {
  ASSERT_EQ(::mkfifo(file_.path().c_str(), 0600), 0);
  file_.Append("analytics", "lost", {});
  file_.Append("analytics", "lost too", {});
  EXPECT_THAT(world_.log(), ElementsAre("Analytics: cannot write " + file_.path().string() +
                                        ": not a regular file"));
}

}  // namespace
}  // namespace platform::local
