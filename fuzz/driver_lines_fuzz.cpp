// The driver's command lines, one input a script: every line gets one reply line that is a JSON
// object saying ok or not, whatever the line holds, and the driver lives on. One driver serves
// every input, each over a fresh launch of a small test game on a fresh data folder. Lines that
// would touch the disk outside a folder of the fuzzer's own, or spend long stretches of game time,
// are bounded first; the rest reach the driver byte for byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"
#include "platform/headless/json_driver.h"
#include "tests/platform/headless/test_game.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxLines = 32;

// In memory where the system has a folder for it: a save waits for the disk, and inputs save often.
const std::string& DataFolder() {
  static const std::string folder = [] {
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (base / "starbore-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      std::abort();
    return pattern + "/data";
  }();
  return folder;
}

// The line as the driver gets it: launches keep to the fuzzer's folder and short test clips,
// steps to a few frames; everything else unchanged.
std::string Bounded(std::string_view line) {
  if (!engine::CheckJsonLimits(line).empty())
    return std::string(line);
  Json body = Json::parse(line, nullptr, false);
  if (!body.is_object() || !body.contains("cmd") || !body["cmd"].is_string())
    return std::string(line);
  const std::string cmd = body["cmd"];
  if (cmd == "launch" || cmd == "relaunch") {
    body["data_dir"] = DataFolder();
    body.erase("clips");
  } else if (cmd == "step") {
    body["frames"] = 2;
  } else if (cmd == "advance") {
    body["seconds"] = 0.03;
  } else if (cmd == "step_until") {
    body["max_seconds"] = 0.03;
  } else {
    return std::string(line);
  }
  return body.dump();
}

// Made once and never ended: the engine's own statics must outlive its world.
platform::headless::JsonDriver* driver = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  driver = new platform::headless::JsonDriver(platform::headless::testing::TestGame());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)driver->harness().Quit();
  std::filesystem::remove_all(DataFolder());
  if (!driver->Handle(R"({"cmd":"launch","data_dir":")" + DataFolder() + "\"}")
           .starts_with(R"({"ok":true)"))
    std::abort();
  std::string_view script(reinterpret_cast<const char*>(data), size);
  for (int lines = 0; lines < kMaxLines && !script.empty(); ++lines) {
    const std::size_t end = script.find('\n');
    const std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    const std::string reply = driver->Handle(Bounded(line));
    if (reply.empty())
      continue;  // a blank line
    const Json parsed = Json::parse(reply, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean() ||
        reply.find('\n') != std::string::npos)
      __builtin_trap();
  }
  return 0;
}
