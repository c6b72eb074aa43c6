// The running application as the game sees it: platform, system language, opening links, pause.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { kAndroid, kIPhone, kDesktop, kWeb };

const char* RuntimePlatformName(RuntimePlatform platform);
bool ParseRuntimePlatform(std::string_view name, RuntimePlatform& out);

class Log;

class Application {
 public:
  explicit Application(const Log& log) : log_(&log) {}

  RuntimePlatform platform() const { return platform_; }
  void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
  // The device's language by its English name ("Russian", "English", ...); empty when unknown.
  const std::string& system_language() const { return system_language_; }
  void SetSystemLanguage(std::string language) { system_language_ = std::move(language); }
  bool is_paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // Whether the device itself asks for less motion (a browser's prefers-reduced-motion); a
  // platform with nothing to read leaves it false.
  bool reduced_motion_wished() const { return reduced_motion_wished_; }
  void SetReducedMotionWished(bool wished) { reduced_motion_wished_ = wished; }

  // Hands an http or https address to the system (never through a shell), its spaces
  // percent-encoded. Any other address, and one with control characters, is refused with one log
  // line that says why. Returns whether it was handed over.
  bool OpenUrl(std::string_view url);
  // The platform's way of opening an address; the world records every handed-over link too.
  void SetUrlOpener(std::function<void(const std::string& url)> opener) {
    url_opener_ = std::move(opener);
  }

  void Quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  const Log* log_;
  RuntimePlatform platform_ = RuntimePlatform::kDesktop;
  std::string system_language_;
  bool paused_ = false;
  bool reduced_motion_wished_ = false;
  bool quit_requested_ = false;
  std::function<void(const std::string&)> url_opener_;
};

// What OpenUrl makes of an address: the link to hand over, or why it is refused.
struct UrlCheck {
  std::string url;      // spaces percent-encoded; empty when refused
  std::string refusal;  // empty when it opens
};
UrlCheck CheckUrl(std::string_view url);

}  // namespace engine
