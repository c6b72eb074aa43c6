/*
 * Converts platforms to names and back, and decides which addresses may leave the application.
 * OpenUrl passes each address through CheckUrl, which returns either a link ready to hand over or
 * a reason; the reason is logged and the link goes to the opener.
 */
#include "engine/core/application.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::kAndroid:
      return "Android";
    case RuntimePlatform::kIPhone:
      return "iOS";
    case RuntimePlatform::kDesktop:
      return "Desktop";
    case RuntimePlatform::kWeb:
      return "Web";
  }
  return "Desktop";
}

// Matches the exact names above, so kIPhone parses from "iOS", not "iPhone"; `out` is untouched on
// failure.
bool ParseRuntimePlatform(std::string_view name, RuntimePlatform& out) {
  for (RuntimePlatform p : {RuntimePlatform::kAndroid, RuntimePlatform::kIPhone,
                            RuntimePlatform::kDesktop, RuntimePlatform::kWeb}) {
    if (name == RuntimePlatformName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

namespace {

// The parameter is unsigned so that UTF-8 bytes from 0x80 up do not compare as negative.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

UrlCheck CheckUrl(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://"))
    rest = url.substr(8);
  else if (url.starts_with("http://"))
    rest = url.substr(7);
  if (rest.empty() || rest.front() == '/' || rest.front() == ' ')
    return {{}, "only http and https links open"};
  UrlCheck check;
  for (unsigned char c : url) {
    if (IsControl(c))
      return {{}, "a link with control characters in it does not open"};
    if (c == ' ')
      check.url += "%20";
    else
      check.url += static_cast<char>(c);
  }
  return check;
}

bool Application::OpenUrl(std::string_view url) {
  const UrlCheck check = CheckUrl(url);
  if (!check.refusal.empty()) {
    // The log escapes what it cannot show on one line.
    log_->Write("Application: refused to open \"" + std::string(url.substr(0, 200)) +
                "\": " + check.refusal);
    return false;
  }
  if (url_opener_)
    url_opener_(check.url);
  return true;
}

}  // namespace engine
