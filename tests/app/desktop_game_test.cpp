// Starts the real desktop game as a player would get it, in a window on the display, with sound
// going to SDL's file-writing driver, and looks at the pictures and listens to the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace starbore {
namespace {

// A decoded image with four bytes per pixel. The bytes stay empty when the file could not be
// decoded, which the tests check before comparing.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

struct DesktopGame : ::testing::Test {
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's folders.
    folder = std::filesystem::path(::testing::TempDir()) /
             ("desktop_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers of an earlier run are removed first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The game with `flags` as a shell command, started through `launcher` (a command that takes
  // the game's as its arguments, or ""); the sound it plays lands in `sound.raw`.
  std::string Command(const std::string& flags, const std::string& environment,
                      const std::string& launcher) const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The GL driver's exit-time leaks are not ours; the renderer's own are checked in-process.
    return environment + " ASAN_OPTIONS='" + std::string(asan ? asan : "") +
           ":detect_leaks=0' STARBORE_DATA_DIR='" + (folder / "data").string() +
           "' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (folder / "sound.raw").string() + "' " +
           launcher + " '" + STARBORE_BINARY + "' --size " + std::to_string(kWidth) + "x" +
           std::to_string(kHeight) + " " + flags + " >'" + (folder / "out.txt").string() + "' 2>'" +
           (folder / "err.txt").string() + "'";
  }
  // Runs the game; after two minutes it is told to end (SIGTERM) and the exit status is 124.
  int Run(const std::string& flags, const std::string& environment = "") {
    return std::system(Command(flags, environment, "timeout 120").c_str());
  }
  // Runs the game until its preference file holds `text` (or for two minutes), then asks it to
  // end as closing its window does (SIGTERM); the exit status is the game's own.
  int RunUntilSaved(const std::string& flags, const std::string& text) {
    const std::string prefs = (folder / "data" / "preferences.txt").string();
    const std::string script =
        Command(flags, "", "") + " & game=$!; for i in $(seq 1200); do grep -qF '" + text + "' '" +
        prefs + "' 2>/dev/null && break; sleep 0.1; done; kill -TERM " + "$game; wait $game";
    return std::system(script.c_str());
  }
  Picture Screenshot(const std::string& scene, double seconds, const std::string& extra = "") {
    const std::filesystem::path png = folder / (scene + std::to_string(seconds) + ".png");
    EXPECT_EQ(Run("--screenshot '" + png.string() + "' --scene " + scene + " --seconds " +
                  std::to_string(seconds) + " " + extra),
              0)
        << Read(folder / "err.txt");
    Picture picture;
    int channels = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels) {
      picture.rgba.assign(pixels, pixels + picture.width * picture.height * 4);
      stbi_image_free(pixels);
    }
    return picture;
  }
  // Pixels that differ between two pictures of one size, within the rows from `bottom` to `top`
  // (shares of the height, rows counted from the picture's top edge downwards).
  static std::size_t Changed(const Picture& a, const Picture& b, float top = 0, float bottom = 1) {
    std::size_t changed = 0;
    const int from = static_cast<int>(top * static_cast<float>(a.height));
    const int to = static_cast<int>(bottom * static_cast<float>(a.height));
    for (int y = from; y < to; ++y) {
      for (int x = 0; x < a.width; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
        changed += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                       std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
                   6;
      }
    }
    return changed;
  }
  static std::size_t Colours(const Picture& picture) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
      colours.insert(picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]);
    return colours.size();
  }
  // Root mean square of the sound written, and how many seconds of it there are.
  double SoundRms(double& seconds) {
    const std::string sound = Read(folder / "sound.raw");
    const std::size_t count = sound.size() / sizeof(float);
    seconds = static_cast<double>(count) / 2 / 48000;
    std::vector<float> samples(count);
    std::memcpy(samples.data(), sound.data(), count * sizeof(float));
    double sum = 0;
    for (float s : samples)
      sum += double{s} * s;
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
  }

  std::filesystem::path folder;
};

// A macro, since GTEST_SKIP returns from the function it stands in; inside a helper it would leave
// the test running.
#define NEEDS_DISPLAY()        \
  if (!std::getenv("DISPLAY")) \
  GTEST_SKIP() << "needs a display: run under tools/xvfb-run-tests"

TEST_F(DesktopGame, MenuAndRunArePicturesThatMove) {
  NEEDS_DISPLAY();
  const Picture menu = Screenshot("Menu", 1);
  ASSERT_EQ(menu.width, kWidth) << Read(folder / "err.txt");
  ASSERT_EQ(menu.height, kHeight);
  EXPECT_GE(Colours(menu), 200u) << "space, the title's edges and the play control";

  // Two separate runs of the same scene with the same preference, stopped at different times.
  const Picture early = Screenshot("Game", 1.5, "--pref Tutorial0=1");
  const Picture later = Screenshot("Game", 3, "--pref Tutorial0=1");
  ASSERT_EQ(early.rgba.size(), later.rgba.size());
  ASSERT_FALSE(early.rgba.empty()) << Read(folder / "err.txt");
  EXPECT_GE(Colours(early), 500u) << "a lit tube, its pieces, the ball and the interface";
  std::size_t changed = 0;
  for (std::size_t i = 0; i + 3 < early.rgba.size(); i += 4) {
    // The three channel differences are summed before the test: 8 in each gives 24 and does not
    // count, 9 in each gives 27 and does.
    changed += std::abs(early.rgba[i] - later.rgba[i]) +
                   std::abs(early.rgba[i + 1] - later.rgba[i + 1]) +
                   std::abs(early.rgba[i + 2] - later.rgba[i + 2]) >
               24;
  }
  // A twentieth of the pixels: 360 by 640 is 230400, so more than 11520 must have changed.
  EXPECT_GT(changed, early.rgba.size() / 4 / 20) << "the run moves on between the two";
  // A screenshot plays a fresh profile kept in memory: the player's own is never written.
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "preferences.txt"));
}

TEST_F(DesktopGame, TheMenusSpaceMovesASecondLaterAndStandsStillWithTimeStopped) {
  NEEDS_DISPLAY();
  const Picture first = Screenshot("Menu", 1), second = Screenshot("Menu", 2);
  ASSERT_EQ(first.rgba.size(), second.rgba.size());
  ASSERT_FALSE(first.rgba.empty()) << Read(folder / "err.txt");
  const std::size_t pixels = first.rgba.size() / 4;
  std::printf("menu frames a second apart: %zu of %zu pixels changed\n", Changed(first, second),
              pixels);
  EXPECT_GT(Changed(first, second), pixels / 100) << "the belt, the moon and the glow move";

  const Picture still_first = Screenshot("Menu", 1, "--time-scale 0");
  const Picture still_second = Screenshot("Menu", 2, "--time-scale 0");
  ASSERT_EQ(still_first.rgba.size(), first.rgba.size());
  EXPECT_GE(Colours(still_first), 200u) << "a picture of space, not of the fade";
  EXPECT_EQ(Changed(still_first, still_second), 0u);
}

TEST_F(DesktopGame, TheTuningPanelIsDrawnWithTuningAndNotWithout) {
  NEEDS_DISPLAY();
  const Picture plain = Screenshot("Menu", 1);
  const Picture tuned = Screenshot("Menu", 1, "--tuning");
  ASSERT_EQ(plain.rgba.size(), tuned.rgba.size());
  ASSERT_FALSE(plain.rgba.empty()) << Read(folder / "err.txt");
  const std::size_t pixels = plain.rgba.size() / 4;
  // The panel and the frame rate take the top of the screen; below it the menu is the same.
  EXPECT_GT(Changed(plain, tuned, 0, 0.2f), pixels / 20);
  EXPECT_EQ(Changed(plain, tuned, 0.65f, 1), 0u);
}

TEST_F(DesktopGame, MusicIsHeardUnlessTheSoundIsSwitchedOff) {
  NEEDS_DISPLAY();
  double seconds = 0;
  Screenshot("Menu", 4);
  // Measured before the next run, which writes to the same sound file.
  const double playing = SoundRms(seconds);
  EXPECT_GT(seconds, 2) << "the sound runs with the game's clock";
  EXPECT_GT(playing, 0.01) << Read(folder / "err.txt");

  Screenshot("Menu", 4, "--pref Audio=1");
  const double muted = SoundRms(seconds);
  EXPECT_GT(seconds, 2);
  EXPECT_LT(muted, 0.001);
}

TEST_F(DesktopGame, WithoutADisplayItPlaysHeadless) {
  // With both display variables removed and the x11 driver forced, SDL has no display to open a
  // window on.
  ASSERT_EQ(Run("--seconds 3", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"), 0)
      << Read(folder / "err.txt");
  const std::string out = Read(folder / "out.txt");
  EXPECT_NE(out.find("scene: Loading"), std::string::npos) << out;
  EXPECT_NE(out.find("scene: Menu"), std::string::npos) << out;
  EXPECT_NE(Read(folder / "err.txt").find("playing headless"), std::string::npos);
}

TEST_F(DesktopGame, TheCommandLineEndsWhatItCannotDo) {
  const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11";
  for (const std::string& environment : {std::string(), headless}) {
    if (environment.empty() && !std::getenv("DISPLAY"))
      continue;
    EXPECT_EQ(WEXITSTATUS(Run("--scene Nope --seconds 3", environment)), 2) << environment;
    EXPECT_NE(Read(folder / "err.txt").find("no scene \"Nope\""), std::string::npos)
        << Read(folder / "err.txt");
  }
  ASSERT_EQ(Run("--headless --scene Game --seconds 0.5"), 0) << Read(folder / "err.txt");
  const std::string out = Read(folder / "out.txt");
  EXPECT_NE(out.find("scene: Game"), std::string::npos) << out;
  EXPECT_EQ(out.find("scene: Menu"), std::string::npos) << "straight to the scene asked for";
}

TEST_F(DesktopGame, EventRecordsCarryTheSystemsDate) {
  NEEDS_DISPLAY();
  // A player's launch (no screenshot): the data folder gets the event record.
  ASSERT_EQ(Run("--scene Menu --seconds 1"), 0) << Read(folder / "err.txt");
  const std::string events = Read(folder / "data" / "analytics.jsonl");
  ASSERT_FALSE(events.empty()) << Read(folder / "err.txt");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char year[32];
  std::snprintf(year, sizeof year, "\"time\":\"%04d-", local.tm_year + 1900);
  EXPECT_NE(events.find(year), std::string::npos) << events;
}

TEST_F(DesktopGame, ClosingTheGameKeepsTheProfile) {
  NEEDS_DISPLAY();
  // A player's launch that nothing ends but the close request, sent once the menu has written
  // the day's bonus offer: the game ends normally and keeps that and the balance set at launch.
  const int status = RunUntilSaved("--pref Money=77", "int \"YearDailyBonus\"");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Read(folder / "err.txt");
  const std::string saved = Read(folder / "data" / "preferences.txt");
  EXPECT_NE(saved.find("int \"Money\" 77"), std::string::npos) << saved;
  EXPECT_NE(saved.find("int \"YearDailyBonus\""), std::string::npos) << saved;
  // Started again, the game reads it back.
  ASSERT_EQ(Run("--scene Menu --seconds 1"), 0) << Read(folder / "err.txt");
  EXPECT_NE(Read(folder / "data" / "preferences.txt").find("int \"Money\" 77"), std::string::npos);
}

}  // namespace
}  // namespace starbore
