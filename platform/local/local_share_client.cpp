#include "platform/local/local_share_client.h"

#include "engine/core/world.h"

namespace platform::local {

void LocalShareClient::Share(const std::string& text, const std::string& link,
                             std::function<void(const engine::ShareResult& result)> closed) {
  std::string joined = text;
  if (!text.empty() && !link.empty())
    joined += ' ';
  joined += link;
  engine::ShareResult result;
  if (copy_to_clipboard_ && copy_to_clipboard_(joined))
    result.code = engine::ShareResultCode::kDone;
  else
    result.error = "the clipboard is not available";
  world_->Post([closed = std::move(closed), result = std::move(result)] {
    if (closed)
      closed(result);
  });
}

}  // namespace platform::local
