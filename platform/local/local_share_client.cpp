/*
 * Joins the text and link, tries to copy them, and posts the outcome to `closed`.
 */
#include "platform/local/local_share_client.h"

#include "engine/core/world.h"

namespace engine {

void LocalShareClient::Share(const std::string& text, const std::string& link,
                             std::function<void(const ShareResult& result)> closed) {
  std::string joined = text;
  // A link alone is copied without a leading space.
  if (!text.empty() && !link.empty())
    joined += ' ';
  joined += link;
  ShareResult result;
  // An empty std::function tests false, so a missing clipboard function and a failed copy share
  // the error branch.
  if (copy_to_clipboard_ && copy_to_clipboard_(joined))
    result.code = ShareResultCode::kDone;
  else
    result.error = "the clipboard is not available";
  world_->Post([closed = std::move(closed), result = std::move(result)] {
    if (closed)
      closed(result);
  });
}

}  // namespace engine
