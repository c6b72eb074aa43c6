/*
 * Joins the text and the link, hands them to the clipboard callback and reports the outcome to the
 * caller through the world's Post. The notice appears only after a successful copy.
 */
#include "platform/local/local_share_client.h"

#include "engine/core/world.h"
#include "platform/local/share_notice.h"

namespace platform::local {

LocalShareClient::LocalShareClient(engine::World& world, Clipboard copy_to_clipboard,
                                   NoticeText notice_text)
    : world_(&world),
      copy_to_clipboard_(std::move(copy_to_clipboard)),
      notice_text_(std::move(notice_text)) {
  // Registered here, before any Share can add the component to an object.
  engine::ClassRegistry::Add(ShareNotice::StaticClass());
}

void LocalShareClient::Share(const std::string& text, const std::string& link,
                             std::function<void(const engine::ShareResult& result)> closed) {
  std::string joined = text;
  if (!text.empty() && !link.empty())
    joined += ' ';
  joined += link;
  engine::ShareResult result;
  if (copy_to_clipboard_ && copy_to_clipboard_(joined)) {
    result.code = engine::ShareResultCode::kDone;
    if (notice_text_)
      ShowShareNotice(*world_, notice_text_());
  } else {
    result.error = "the clipboard is not available";
  }
  // The callback and the result are moved into the task because they must outlive this call.
  world_->Post([closed = std::move(closed), result = std::move(result)] {
    if (closed)
      closed(result);
  });
}

}  // namespace platform::local
