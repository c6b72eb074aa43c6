// The page's canvas and its WebGL 1 context: the drawing buffer follows the canvas's size on the
// page times the device pixel ratio, so the picture is sharp on high-density screens, and the
// first tap of a touch screen takes the page full screen in portrait.
#pragma once

#include <memory>

namespace engine {
class Log;
class Screen;
}  // namespace engine

namespace platform::web {

class WebCanvas {
 public:
  // Makes the context current on `selector` ("#canvas"); null, with one log line, when the
  // browser has no WebGL.
  static std::unique_ptr<WebCanvas> Open(const char* selector, const engine::Log& log);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Once a frame: resizes the drawing buffer when the page or the pixel ratio changed (a turn
  // of the phone, a zoom, full screen) and tells `screen`. Resolution requests are dropped: the
  // page, not the game, decides the size.
  void SyncScreen(engine::Screen& screen);

  int width() const { return width_; }
  int height() const { return height_; }
  // Drawing-buffer pixels per CSS pixel, as last synced.
  double pixel_ratio() const { return pixel_ratio_; }

 private:
  WebCanvas(const char* selector, int context);

  const char* selector_;
  int context_;
  int width_ = 0, height_ = 0;
  double pixel_ratio_ = 1;
};

}  // namespace platform::web
