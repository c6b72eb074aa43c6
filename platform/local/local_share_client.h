// The desktop's share sheet: the text and the link go to the clipboard, for the player to paste
// wherever they like, and a short notice on screen says so.
#pragma once

#include "engine/clients/share_client.h"

namespace engine {
class World;
}  // namespace engine

namespace platform::local {

class LocalShareClient final : public engine::ShareClient {
 public:
  // Puts text on the system clipboard; true when it did.
  using Clipboard = std::function<bool(const std::string& text)>;
  // The notice's words, in the player's language at the moment of the share.
  using NoticeText = std::function<std::string()>;

  // `world` must outlive the client. Without `notice_text` nothing is shown.
  LocalShareClient(engine::World& world, Clipboard copy_to_clipboard, NoticeText notice_text = {});

  // Copies the text and the link, joined by one space, shows the notice, and closes at once:
  // done, or undetermined with an error (and no notice) when there is no clipboard.
  void Share(const std::string& text, const std::string& link,
             std::function<void(const engine::ShareResult& result)> closed) override;

 private:
  engine::World* world_;
  Clipboard copy_to_clipboard_;
  NoticeText notice_text_;
};

}  // namespace platform::local
