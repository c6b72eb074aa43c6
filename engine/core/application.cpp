/*
 * Maps platforms to names and back, and screens links before they reach the platform. OpenUrl asks
 * IsOpenableUrl first, so url_opener_ sees only http or https links without ASCII spaces or
 * control characters.
 */
#include "engine/core/application.h"

#include <cctype>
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

bool ParseRuntimePlatform(std::string_view name, RuntimePlatform& out) {
  for (RuntimePlatform p : {RuntimePlatform::kAndroid, RuntimePlatform::kIPhone,
                            RuntimePlatform::kDesktop, RuntimePlatform::kWeb}) {
    // Comparing against RuntimePlatformName keeps both directions in step. The match is exact, so
    // "ios" fails, and `out` is then left untouched.
    if (name == RuntimePlatformName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

bool IsOpenableUrl(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/')
    return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up pass instead of comparing as negative.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f)
      return false;
  }
  return true;
}

bool Application::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    // The cut to 200 bytes and the replaced control characters keep the log entry to one short
    // line.
    std::string shown(url.substr(0, 200));
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        c = '?';
    }
    log_->Write("Application: refused to open \"" + shown + "\": only http and https links open");
    return false;
  }
  if (url_opener_)
    url_opener_(std::string(url));
  // True means the link was accepted; it is returned even when no opener is set.
  return true;
}

}  // namespace engine
