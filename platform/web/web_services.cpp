/*
 * Connects the game to browser features through small JavaScript functions called from C++. Share
 * numbers each request, keeps its callback under that number and starts the page's share sheet or
 * clipboard copy; the page answers through starbore_share_closed, which finds the client by
 * share_listener. That pointer holds the client built last. Vibration and new tabs are calls
 * without an answer, while language and motion are questions answered at once.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/world.h"

namespace platform::web {
namespace {

// One share client at a time takes the page's answers.
WebShareClient* share_listener = nullptr;

// Answers through starbore_share_closed(request, code, reason): 0 done, 1 cancelled,
// 2 undetermined.
// clang-format off
EM_JS(void, starbore_share, (int request, const char* text, const char* link), {
  const message = UTF8ToString(text), url = UTF8ToString(link);
  const answer = (code, reason) => {
    const size = lengthBytesUTF8(reason) + 1;
    const out = _malloc(size);
    stringToUTF8(reason, out, size);
    Module["_starbore_share_closed"](request, code, out);
    _free(out);
  };
  const copy = () => {
    const joined = message && url ? message + " " + url : message + url;
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      // This path answers before starbore_share returns, unlike the promise paths below.
      answer(2, "the clipboard is not available");
      return;
    }
    navigator.clipboard.writeText(joined).then(
        () => answer(0, ""), (error) => answer(2, String(error && error.message || error)));
  };
  const data = {text: message};
  if (url)
    data.url = url;
  if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
    // A rejection named AbortError means the player closed the sheet and counts as cancelled; any
    // other rejection falls back to the clipboard, which then gives the one answer.
    navigator.share(data).then(
        () => answer(0, ""),
        (error) => error && error.name === "AbortError" ? answer(1, "") : copy());
  } else {
    copy();
  }
});
// clang-format on

// clang-format off
EM_JS(int, starbore_has_vibrator, (), {
  return typeof navigator.vibrate === "function" && matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, starbore_vibrate, (double milliseconds), { navigator.vibrate(milliseconds); });
// clang-format on

// clang-format off
EM_JS(void, starbore_open_in_new_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

// clang-format off
EM_JS(int, starbore_language_is_russian, (), {
  const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return language.toLowerCase().startsWith("ru") ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, starbore_reduced_motion_wished, (), {
  if (!Module.starboreMotionQuery)
    Module.starboreMotionQuery = window.matchMedia ? matchMedia("(prefers-reduced-motion: reduce)") : {matches: false};
  return Module.starboreMotionQuery.matches ? 1 : 0;
});
// clang-format on

}  // namespace

// The script looks this up by name on Module, so it needs C linkage and must be kept in the build.
// The reason buffer is freed as soon as the call returns.
extern "C" EMSCRIPTEN_KEEPALIVE void starbore_share_closed(int request, int code,
                                                           const char* reason) {
  if (!share_listener)
    return;
  engine::ShareResult result;
  result.code = code == 0   ? engine::ShareResultCode::kDone
                : code == 1 ? engine::ShareResultCode::kCancelled
                            : engine::ShareResultCode::kUndetermined;
  result.error = reason;
  share_listener->Closed(request, result);
}

WebShareClient::WebShareClient(engine::World& world) : world_(&world) {
  share_listener = this;
}

WebShareClient::~WebShareClient() {
  // A newer client may have taken the pointer over; destroying the older one must not cut the
  // newer one off.
  if (share_listener == this)
    share_listener = nullptr;
}

void WebShareClient::Share(const std::string& text, const std::string& link,
                           std::function<void(const engine::ShareResult& result)> closed) {
  const int request = next_request_++;
  // Stored before the page is called, because an answer can come inside that call and Closed would
  // find no entry.
  waiting_[request] = std::move(closed);
  starbore_share(request, text.c_str(), link.c_str());
}

void WebShareClient::Closed(int request, const engine::ShareResult& result) {
  const auto found = waiting_.find(request);
  if (found == waiting_.end())
    return;
  // The callback goes through the world's Post instead of running here, and its entry is erased,
  // so a second answer to the same number finds nothing.
  world_->Post([closed = std::move(found->second), result] {
    if (closed)
      closed(result);
  });
  waiting_.erase(found);
}

WebVibrator::WebVibrator() : has_vibrator_(starbore_has_vibrator() != 0) {}

void WebVibrator::Vibrate(std::int64_t milliseconds) {
  // The flag also guards the call itself, since navigator.vibrate may not exist.
  if (has_vibrator_ && milliseconds > 0)
    starbore_vibrate(static_cast<double>(milliseconds));
}

void OpenInNewTab(const std::string& url) {
  starbore_open_in_new_tab(url.c_str());
}

std::string PreferredLanguage() {
  return starbore_language_is_russian() != 0 ? "Russian" : "English";
}

// The media query is made on the first call and kept on Module; its matches value is live, so
// later changes show without a new query.
bool ReducedMotionWished() {
  return starbore_reduced_motion_wished() != 0;
}

}  // namespace platform::web
