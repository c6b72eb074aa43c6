/*
 * Puts a table of settings texts through the reader, comparing the settings and the log with what
 * each case expects. A missing file quietly gives the defaults, a text that is not a JSON object
 * gives them with one log line, and a bad field loses only its own value.
 */
#include "platform/local/local_service_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace platform::local {
namespace {

namespace fs = std::filesystem;

struct SettingsCase {
  const char* name;
  const char* text;  // null: no file
  std::string player_name;
  double load_seconds;
  bool fail;
  bool interstitials;
  const char* log_fragment;  // null: nothing logged
  std::string board = "";
};

// GoogleTest finds this by argument type and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

class LocalServiceSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(LocalServiceSettingsTest, ReadsWhatItCanAndSaysWhatItCannot) {
  const SettingsCase& c = GetParam();
  const fs::path file = fs::temp_directory_path() / ("starbore_settings_" + std::string(c.name) +
                                                     "_" + std::to_string(::getpid()) + ".json");
  // The unnamed stream closes at the end of its statement, so the text is in the file before it is
  // read.
  if (c.text)
    std::ofstream(file) << c.text;
  std::vector<std::string> log;
  const LocalServiceSettings s =
      ReadLocalServiceSettings(file, [&](std::string_view line) { log.emplace_back(line); });
  // Removed ahead of the checks, so a failed assertion leaves no file behind.
  fs::remove(file);
  EXPECT_EQ(s.player_name, c.player_name);
  EXPECT_EQ(s.board, c.board);
  EXPECT_EQ(s.ads.load_seconds, c.load_seconds);
  EXPECT_EQ(s.ads.fail, c.fail);
  EXPECT_EQ(s.ads.fill_interstitials, c.interstitials);
  if (!c.log_fragment) {
    EXPECT_TRUE(log.empty()) << log.front();
  } else {
    // Several bad fields share one line. WrongKinds has four, among them a load time of -1, which
    // is a number but is refused and stays at 1; its valid interstitials flag is still taken.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.log_fragment), std::string::npos) << log[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LocalServiceSettingsTest,
    ::testing::Values(
        SettingsCase{"Missing", nullptr, "", 1, false, false, nullptr},
        SettingsCase{
            "Complete",
            "{\n  // chosen in the settings\n  \"player_name\": \"Ann <b>\",\n"
            "  \"board\": \"http://127.0.0.1:8780\",\n"
            "  \"ads\": {\"load_seconds\": 2.5, \"fail\": true, \"interstitials\": true}\n}",
            "Ann <b>", 2.5, true, true, nullptr, "http://127.0.0.1:8780"},
        SettingsCase{"Garbage", "{\"player_name\": ", "", 1, false, false, "not a JSON object"},
        SettingsCase{"NotAnObject", "[1, 2]", "", 1, false, false, "not a JSON object"},
        SettingsCase{"WrongKinds",
                     "{\"player_name\": 7, \"board\": 8780, \"ads\": {\"load_seconds\": -1, "
                     "\"fail\": \"yes\","
                     " \"interstitials\": true}}",
                     "", 1, false, true,
                     "player_name, board, ads.load_seconds, ads.fail of the wrong kind"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::local
