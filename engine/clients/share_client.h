// The platform's share sheet: a text and a link handed to whatever the player picks.
//
// Callbacks: `closed` runs on the main thread, in the posted-callback step of a later frame (the
// client hands it to World::Post), never inside Share itself. An empty callback is skipped.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class ShareResultCode { kDone, kCancelled, kUndetermined };

// "Done", "Cancelled", "Undetermined".
inline const char* ShareResultCodeName(ShareResultCode code) {
  switch (code) {
    case ShareResultCode::kDone:
      return "Done";
    case ShareResultCode::kCancelled:
      return "Cancelled";
    case ShareResultCode::kUndetermined:
      return "Undetermined";
  }
  return "Undetermined";
}

struct ShareResult {
  ShareResultCode code = ShareResultCode::kUndetermined;
  std::string error;  // empty unless the sheet could not do its work
};

class ShareClient {
 public:
  virtual ~ShareClient() = default;
  // Opens the sheet with `text` and the web link `link`; `closed` runs when the sheet goes away.
  virtual void Share(const std::string& text, const std::string& link,
                     std::function<void(const ShareResult& result)> closed) = 0;
};

}  // namespace engine
