// Runs the desktop smoke program as a player would get it: a real window on the display, sound
// through SDL's file-writing driver, a screenshot at the end; then checks the picture and sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/sdl/window_geometry.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

struct SmokeCase {
  const char* name;
  const char* flags;
  bool damaged_placement;
  friend void PrintTo(const SmokeCase& c, std::ostream* out) { *out << c.name; }
};

struct SdlSmoke : ::testing::TestWithParam<SmokeCase> {
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs a display: run under tools/xvfb-run-tests";
    folder = std::filesystem::path(::testing::TempDir()) /
             ("smoke_" + std::to_string(::getpid()) + "_" + GetParam().name);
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

  std::filesystem::path folder;
};

TEST_P(SdlSmoke, DrawsThePictureAndPlaysTheTone) {
  if (GetParam().damaged_placement)
    std::ofstream(folder / "data" / "window.txt") << "x=12\ny=oops\n";
  std::filesystem::path png = folder / "frame.png", raw = folder / "sound.raw",
                        errors = folder / "stderr.txt";
  // Under the sanitizers the program's own exit-time leak check would report only the GL
  // driver it unloads (see leak_check_setup.cpp); these tests check that code in-process.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string command = "ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                        ":detect_leaks=0' STARBORE_DATA_DIR='" + (folder / "data").string() +
                        "' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() +
                        "' timeout 120 '" + STARBORE_SDL_SMOKE + "' --frames 30 --size " +
                        std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --screenshot '" +
                        png.string() + "' " + GetParam().flags + " 2>'" + errors.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read(errors);

  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
  ASSERT_TRUE(pixels) << "no readable PNG";
  std::vector<std::uint8_t> image(pixels, pixels + width * height * 4);
  stbi_image_free(pixels);
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  auto at = [&](double x_share, double y_share_from_top) {
    std::size_t i = (static_cast<std::size_t>(y_share_from_top * height) * width +
                     static_cast<std::size_t>(x_share * width)) *
                    4;
    return std::array<int, 4>{image[i], image[i + 1], image[i + 2], image[i + 3]};
  };
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < image.size(); i += 4) {
    colours.insert(image[i] << 16 | image[i + 1] << 8 | image[i + 2]);
    ASSERT_EQ(image[i + 3], 255) << "a screenshot is opaque";
  }
  EXPECT_GE(colours.size(), 50u) << "a background, a shaded triangle and a checker";
  auto near = [](std::array<int, 4> got, std::array<int, 3> want) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(got[c] - want[c]) > 12)
        return false;
    }
    return true;
  };
  const std::array<int, 3> background{13, 15, 41};
  EXPECT_TRUE(near(at(0.02, 0.02), background));
  EXPECT_TRUE(near(at(0.98, 0.98), background));
  // The checker sits low on the right, the right way up: at the centre of one of its cells
  // there is checker, and at the mirrored place across the middle there is not.
  std::array<int, 4> cell = at(0.7 + 0.35 / 16, 0.725 + 0.35 / 16);
  bool light = near(cell, {231, 181, 40}), dark = near(cell, {28, 145, 67});
  EXPECT_TRUE(light || dark) << cell[0] << "," << cell[1] << "," << cell[2];
  std::array<int, 4> mirrored = at(0.7 + 0.35 / 16, 1 - (0.725 + 0.35 / 16));
  EXPECT_FALSE(near(mirrored, {231, 181, 40}) || near(mirrored, {28, 145, 67}));

  std::string sound = Read(raw);
  std::size_t count = sound.size() / sizeof(float);
  ASSERT_GT(count, 48000u / 10 * 2) << "a tenth of a second of stereo at least";
  std::vector<float> samples(count);
  std::memcpy(samples.data(), sound.data(), count * sizeof(float));
  // The tone is 0.2 in amplitude (0.14 RMS). The device plays silence before the first frame
  // and whenever a loaded machine lets its queue run dry, so the level is taken over what sounds.
  double sum = 0;
  std::size_t sounding = 0;
  for (float s : samples) {
    if (s == 0)
      continue;
    sum += double{s} * s;
    ++sounding;
  }
  ASSERT_GT(sounding, 48000u / 10 * 2) << "a tenth of a second of the tone at least";
  EXPECT_NEAR(std::sqrt(sum / sounding), 0.2 / std::sqrt(2.0), 0.02);

  std::string log = Read(errors);
  EXPECT_EQ(log.find("damaged") != std::string::npos, GetParam().damaged_placement) << log;
  Log quiet;
  std::optional<platform::sdl::WindowGeometry> saved =
      platform::sdl::LoadWindowGeometry(folder / "data" / "window.txt", quiet);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, kWidth);
  EXPECT_EQ(saved->height, kHeight);
}

INSTANTIATE_TEST_SUITE_P(Runs, SdlSmoke,
                         ::testing::Values(SmokeCase{"window", "", false},
                                           SmokeCase{"half_size", "--half", false},
                                           SmokeCase{"damaged_placement", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
