// What the browser offers the game besides the canvas: the share sheet (the Web Share API, else
// the clipboard), the vibrator of a phone, links in a new tab, and the player's language.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/clients/share_client.h"
#include "engine/clients/vibrator.h"

namespace engine {
class World;
}  // namespace engine

namespace platform::web {

class WebShareClient final : public engine::ShareClient {
 public:
  // `world` must outlive the client.
  explicit WebShareClient(engine::World& world);
  ~WebShareClient() override;
  WebShareClient(const WebShareClient&) = delete;
  WebShareClient& operator=(const WebShareClient&) = delete;

  // The browser's sheet where it has one: done, or cancelled when the player closes it. Else the
  // text and the link, joined by one space, go to the clipboard: done, or undetermined with the
  // browser's reason.
  void Share(const std::string& text, const std::string& link,
             std::function<void(const engine::ShareResult& result)> closed) override;

  // From the page's promise, on the page's thread.
  void Closed(int request, const engine::ShareResult& result);

 private:
  engine::World* world_;
  int next_request_ = 1;
  std::map<int, std::function<void(const engine::ShareResult&)>> waiting_;
};

// Vibrates where the browser can and the device is a phone or a tablet (a desktop browser
// accepts the call and does nothing).
class WebVibrator final : public engine::Vibrator {
 public:
  WebVibrator();
  bool HasVibrator() const override { return has_vibrator_; }
  void Vibrate(std::int64_t milliseconds) override;

 private:
  bool has_vibrator_;
};

// Opens `url` in a new tab that cannot reach back into the game's page (a tab opened so tells
// nothing back, not even whether a blocker stopped it).
void OpenInNewTab(const std::string& url);
// "Russian" when the browser's first language is Russian, else "English".
std::string PreferredLanguage();
// Whether the browser asks pages for less motion now (prefers-reduced-motion: reduce, set in the
// device's own settings); cheap enough to ask every frame.
bool ReducedMotionWished();

}  // namespace platform::web
