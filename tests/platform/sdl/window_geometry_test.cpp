/*
 * Checks how a window's saved placement is written as text, read back, stored in a file and tested
 * against the connected displays, and how display modes are sorted. Text tests call the parser
 * directly, while the file tests share a fixture that gives them a scratch folder and a log whose
 * lines they can count. A placement goes through formatting, saving and loading, and must come
 * back equal. Bad input must yield no placement, with one log line when it came from a file.
 */
#include "platform/sdl/window_geometry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/sdl/display_modes.h"

namespace engine {
namespace {

TEST(WindowGeometry, FormatThenParseGivesTheSamePlacement) {
  // Negative coordinates are legitimate, since a display can lie left of or above the origin, so
  // the sign has to survive the round trip.
  for (platform::sdl::WindowGeometry g :
       {platform::sdl::WindowGeometry{10, 20, 540, 960, false},
        platform::sdl::WindowGeometry{-1800, -30, 1080, 1920, true}}) {
    EXPECT_EQ(platform::sdl::ParseWindowGeometry(FormatWindowGeometry(g)), g);
  }
}

TEST(WindowGeometry, DamagedTextReadsAsNothing) {
  // The baseline is proved to parse first. Apart from the empty text and the binary one, the
  // damaged texts below differ from it in one place, so a refusal can be blamed on that change.
  const std::string valid = "x=1\ny=2\nwidth=300\nheight=400\nfullscreen=0\n";
  ASSERT_TRUE(platform::sdl::ParseWindowGeometry(valid));
  EXPECT_EQ(platform::sdl::ParseWindowGeometry(
                "x=1\r\ny=2\r\nwidth=300\r\nheight=400\r\nfullscreen=1\r\n"),
            (platform::sdl::WindowGeometry{1, 2, 300, 400, true}));
  // An unknown key is skipped rather than treated as damage, and the known keys keep their values.
  EXPECT_EQ(platform::sdl::ParseWindowGeometry(valid + "scale=2\n"),
            (platform::sdl::WindowGeometry{1, 2, 300, 400, false}));
  const char* damaged[] = {
      "",
      "x=1\ny=2\nwidth=300\nheight=400\n",                     // a key missing
      "x=1\nx=1\ny=2\nwidth=300\nheight=400\nfullscreen=0\n",  // a key twice
      "x=1\ny=2\nwidth=300\nheight=400\nfullscreen=2\n",       // not a flag
      "x=1\ny=2\nwidth=100\nheight=400\nfullscreen=0\n",       // smaller than a usable window
      "x=1\ny=2\nwidth=300\nheight=99999\nfullscreen=0\n",
      "x=1\ny=2\nwidth=300px\nheight=400\nfullscreen=0\n",
      "x=\ny=2\nwidth=300\nheight=400\nfullscreen=0\n",
      "x=1\ny=2\nwidth 300\nheight=400\nfullscreen=0\n",
      "x=99999999999\ny=2\nwidth=300\nheight=400\nfullscreen=0\n",
      "\x89PNG\r\n\x1a\n",
  };
  for (const char* text : damaged)
    EXPECT_FALSE(platform::sdl::ParseWindowGeometry(text)) << text;
}

struct WindowGeometryFile : ::testing::Test {
  void SetUp() override {
    // Process id and test name together keep test processes that run at the same time out of each
    // other's folders.
    folder = std::filesystem::path(::testing::TempDir()) /
             ("geometry_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    // The view does not own its characters, so the listener stores a string copy for the checks
    // that come later.
    log.AddListener([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  Log log;
  std::vector<std::string> lines;
};

TEST_F(WindowGeometryFile, SavedPlacementLoadsBackAndCreatesItsFolder) {
  std::filesystem::path file = folder / "deeper" / "window.txt";
  EXPECT_FALSE(platform::sdl::LoadWindowGeometry(file, log));
  EXPECT_TRUE(lines.empty()) << "a missing file is the normal first run, not worth a line";
  platform::sdl::WindowGeometry g{5, 6, 700, 800, true};
  // Neither the scratch folder nor "deeper" exists yet, so the save has to create both levels.
  SaveWindowGeometry(file, g, log);
  EXPECT_EQ(platform::sdl::LoadWindowGeometry(file, log), g);
  // A braced list has no type for argument-dependent lookup, so this call needs its namespace; the
  // one above is found through g.
  platform::sdl::SaveWindowGeometry(file, {7, 8, 300, 300, false}, log);
  EXPECT_EQ(platform::sdl::LoadWindowGeometry(file, log),
            (platform::sdl::WindowGeometry{7, 8, 300, 300, false}));
  EXPECT_FALSE(std::filesystem::exists(folder / "deeper" / "window.txt.new"));
  EXPECT_TRUE(lines.empty());
}

TEST_F(WindowGeometryFile, DamagedOrHugeFileIsOneLogLine) {
  std::filesystem::create_directories(folder);
  // The second content starts with a complete, valid placement, so its refusal must come from the
  // 10,000 extra bytes.
  for (const std::string& content :
       {std::string("width=banana\n"),
        platform::sdl::FormatWindowGeometry({1, 2, 300, 400, false}) + std::string(10000, '\n')}) {
    lines.clear();
    // The temporary stream closes at the end of this statement, so the content is flushed before
    // the load reads it.
    std::ofstream(folder / "window.txt", std::ios::binary) << content;
    EXPECT_FALSE(platform::sdl::LoadWindowGeometry(folder / "window.txt", log));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
  }
}

TEST_F(WindowGeometryFile, APipeInTheFilesPlaceIsDamagedAndNeverWaitedFor) {
  std::filesystem::create_directories(folder);
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // a plain open would hang the test.
  ASSERT_EQ(::mkfifo((folder / "window.txt").c_str(), 0600), 0);
  EXPECT_FALSE(platform::sdl::LoadWindowGeometry(folder / "window.txt", log));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
}

TEST_F(WindowGeometryFile, UnwritableFolderIsLoggedNotFatal) {
  std::filesystem::create_directories(folder);
  // A regular file in the parent's place makes the save fail even for a user whom permission bits
  // would not stop.
  std::ofstream(folder / "blocker") << "a file where the folder should be";
  platform::sdl::SaveWindowGeometry(folder / "blocker" / "window.txt", {1, 2, 300, 400, false},
                                    log);
  EXPECT_EQ(lines.size(), 1u);
}

TEST(WindowGeometry, PlacementMustKeepAGripOnSomeDisplay) {
  // Together the displays span x from 0 to 3200, which is why a window at 3300 is out of sight.
  const std::vector<platform::sdl::DisplayArea> displays = {{0, 0, 1920, 1080},
                                                            {1920, 0, 1280, 1024}};
  struct Case {
    platform::sdl::WindowGeometry g;
    bool visible;
  };
  const Case cases[] = {
      {{100, 100, 540, 960}, true},    {{2000, 50, 540, 900}, true},  // on the second display
      {{3300, 50, 540, 900}, false},                                  // right of both
      {{-500, 100, 540, 960}, false},                                 // only 40 pixels showing
      {{-400, 100, 540, 960}, true},                                  // 140 showing
      {{100, 1050, 540, 960}, false},   // below, 30 pixels of the first display
      {{1900, 1030, 300, 300}, false},  // a corner of each, too small on both
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOnSomeDisplay(c.g, displays), c.visible) << c.g.x << "," << c.g.y;
  EXPECT_FALSE(platform::sdl::IsOnSomeDisplay({0, 0, 500, 500}, {}));
}

TEST(DisplayModes, SortedLowestFirstWithoutRepeats) {
  // Width decides first and height breaks ties, so 1280x720 comes before 1280x1024; the 0x0 entry
  // is dropped.
  std::vector<Resolution> modes = {{1920, 1080}, {800, 600}, {1920, 1080}, {1280, 1024},
                                   {1280, 720},  {0, 0},     {800, 600},   {1280, 1024}};
  EXPECT_EQ(platform::sdl::SortedUniqueResolutions(modes),
            (std::vector<Resolution>{{800, 600}, {1280, 720}, {1280, 1024}, {1920, 1080}}));
  EXPECT_TRUE(platform::sdl::SortedUniqueResolutions({}).empty());
}

}  // namespace
}  // namespace engine
