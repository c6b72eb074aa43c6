// The desktop's share sheet: the text and the link go to the clipboard, for the player to paste
// wherever they like.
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

  // `world` must outlive the client.
  LocalShareClient(engine::World& world, Clipboard copy_to_clipboard)
      : world_(&world), copy_to_clipboard_(std::move(copy_to_clipboard)) {}

  // Copies the text and the link, joined by one space, and closes at once: done, or undetermined
  // with an error when there is no clipboard.
  void Share(const std::string& text, const std::string& link,
             std::function<void(const engine::ShareResult& result)> closed) override;

 private:
  engine::World* world_;
  Clipboard copy_to_clipboard_;
};

}  // namespace platform::local
