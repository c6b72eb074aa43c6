// The name the player goes by on the leaderboards, chosen in the settings: kept under
// "PlayerName" and handed to the game-services provider, which names the player itself while it is
// empty. The choice shows at once in the leaderboard extract and in every later score report.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/class_binder.h"
#include "engine/ui/text_field.h"

namespace engine {
class PreferenceStore;
}  // namespace engine

namespace starbore {

inline constexpr const char* kPlayerNameKey = "PlayerName";
inline constexpr int kPlayerNameCharacters = 20;

class PlayerName final : public engine::Behaviour {
  ENGINE_CLASS(PlayerName, engine::Behaviour)
 public:
  engine::Ref<engine::TextField> field;

  // The end-of-editing handler of `field`: stores the tidied name and hands it to the provider.
  void Choose(const std::string& name);

  // Shows the name the provider uses now.
  void OnEnable() override;

  // `name` without control characters and outer spaces, cut to kPlayerNameCharacters characters.
  static std::string Tidy(std::string_view name);
  // The stored choice, tidied; empty when the player has chosen none.
  static std::string Stored(const engine::PreferenceStore& prefs);

 private:
  void ShowCurrent();
};

}  // namespace starbore
