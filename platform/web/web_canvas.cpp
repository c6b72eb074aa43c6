#include "platform/web/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace platform::web {
namespace {

// Browsers grant full screen and an orientation lock only inside a gesture's handler, and a
// touch counts as one when it ends. A mouse player's page stays as it is.
// clang-format off
EM_JS(void, starbore_full_screen_on_first_tap, (), {
  const go = () => {
    document.removeEventListener("touchend", go, true);
    const page = document.documentElement;
    if (!page.requestFullscreen || document.fullscreenElement)
      return;
    page.requestFullscreen({navigationUI: "hide"})
        .then(() => screen.orientation && screen.orientation.lock &&
                    screen.orientation.lock("portrait"))
        .catch(() => {});
  };
  document.addEventListener("touchend", go, true);
});
// clang-format on

// clang-format off
EM_JS(int, starbore_is_full_screen, (), { return document.fullscreenElement ? 1 : 0; });
// clang-format on

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Open(const char* selector, const engine::Log& log) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = true;
  // The page is drawn whole every frame; nothing reads the last one back.
  attributes.preserveDrawingBuffer = false;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector, &attributes);
  if (context <= 0) {
    log.Write("Web: this browser gives the page no WebGL; nothing can be drawn");
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  starbore_full_screen_on_first_tap();
  return std::unique_ptr<WebCanvas>(new WebCanvas(selector, static_cast<int>(context)));
}

WebCanvas::WebCanvas(const char* selector, int context) : selector_(selector), context_(context) {}

WebCanvas::~WebCanvas() {
  emscripten_webgl_destroy_context(context_);
}

void WebCanvas::SyncScreen(engine::Screen& screen) {
  double css_width = 0, css_height = 0;
  emscripten_get_element_css_size(selector_, &css_width, &css_height);
  pixel_ratio_ = std::max(1.0, emscripten_get_device_pixel_ratio());
  const int width = std::max(1, static_cast<int>(std::lround(css_width * pixel_ratio_)));
  const int height = std::max(1, static_cast<int>(std::lround(css_height * pixel_ratio_)));
  if (width != width_ || height != height_) {
    emscripten_set_canvas_element_size(selector_, width, height);
    width_ = width;
    height_ = height;
  }
  screen.SetSize(width_, height_);
  screen.SetFullScreen(starbore_is_full_screen() != 0);
  screen.TakeRequests();
}

}  // namespace platform::web
