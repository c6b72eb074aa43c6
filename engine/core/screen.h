// The screen as the platform reports it, and the requests the game makes of it.
#pragma once

#include <vector>

namespace engine {

struct Resolution {
  int width = 0, height = 0;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct ResolutionRequest {
  int width = 0, height = 0;
  bool fullscreen = true;
  // The player chose it just now (the settings' apply). On a phone every request switches; on
  // the desktop a full-screen request otherwise only sets the mode the game uses when it is full
  // screen, and the window stays as the player left it.
  bool switch_now = false;
};

class Screen {
 public:
  // The display stays on while a scene asks for this sleep timeout.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int width() const { return width_; }
  int height() const { return height_; }
  // Full-screen modes of the display, lowest first.
  const std::vector<Resolution>& resolutions() const { return resolutions_; }
  bool full_screen() const { return full_screen_; }
  int sleep_timeout() const { return sleep_timeout_; }

  // Game side.
  void SetResolution(int width, int height, bool fullscreen);
  // As SetResolution, for a mode the player has just chosen: a desktop window switches to it.
  void ChooseResolution(int width, int height, bool fullscreen);
  void SetSleepTimeout(int timeout);

  // Platform side.
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetResolutions(std::vector<Resolution> resolutions) {
    resolutions_ = std::move(resolutions);
  }
  void SetFullScreen(bool full_screen) { full_screen_ = full_screen; }
  // Requests made since the last call, in order.
  std::vector<ResolutionRequest> TakeRequests() { return std::move(requests_); }

  // Called for every request and sleep-timeout change (the world records them).
  struct Observer {
    virtual void OnResolutionRequest(const ResolutionRequest& request) = 0;
    virtual void OnSleepTimeout(int timeout) = 0;

   protected:
    ~Observer() = default;
  };
  void SetObserver(Observer* observer) { observer_ = observer; }

 private:
  void Request(const ResolutionRequest& request);

  int width_ = 1080, height_ = 1920;
  bool full_screen_ = true;
  int sleep_timeout_ = kSystemSetting;
  std::vector<Resolution> resolutions_;
  std::vector<ResolutionRequest> requests_;
  Observer* observer_ = nullptr;
};

}  // namespace engine
