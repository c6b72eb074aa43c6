// The desktop's word that a share went to the clipboard: a short line at the top of the screen,
// above everything the game draws, gone after a few real seconds. A second share while it shows
// puts the new text up and starts its time again.
#pragma once

#include <string>

#include "engine/core/class_binder.h"

namespace platform::local {

// Above the game's canvases and the advert banner, under a full-screen advert card.
inline constexpr int kShareNoticeSortOrder = 1800;

class ShareNotice final : public engine::Behaviour {
  ENGINE_CLASS(ShareNotice, Behaviour)
 public:
  static constexpr float kShowSeconds = 2.5f;

  float seconds_left = kShowSeconds;  // real seconds: the run may stand still meanwhile

  ShareNotice() = default;
  ShareNotice(const ShareNotice&) = default;
  ShareNotice& operator=(const ShareNotice&) = default;

  void Update() override;
};

// Shows `text` as the notice, or replaces the text of the one already up.
void ShowShareNotice(engine::World& world, const std::string& text);

}  // namespace platform::local
