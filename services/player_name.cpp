/*
 * Lets the player edit a display name and passes it on. Choose tidies the text, stores it, gives
 * it to the provider client and refreshes the leaderboard extract; ShowCurrent then puts the name
 * in effect back into the field. Tidy is the one place that defines a valid name, and it runs both
 * before storing and after reading.
 */
#include "services/player_name.h"

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/localization.h"
#include "services/login_services.h"

namespace starbore {

ENGINE_DEFINE_CLASS(PlayerName)
void PlayerName::Bind(engine::ClassBinder<PlayerName>& bind) {
  bind.Field("field", &PlayerName::field).Method("Choose", &PlayerName::Choose);
}

std::string PlayerName::Tidy(std::string_view name) {
  std::string kept;
  int characters = 0;
  for (std::size_t i = 0; i < name.size();) {
    // Steps over a whole UTF-8 character by taking in the continuation bytes (10xxxxxx) after its
    // first byte. An "é" is two bytes, C3 A9, but counts once and is never cut in half.
    std::size_t length = 1;
    while (i + length < name.size() &&
           (static_cast<unsigned char>(name[i + length]) & 0xC0) == 0x80)
      ++length;
    const unsigned char lead = static_cast<unsigned char>(name[i]);
    const bool control = lead < 0x20 || lead == 0x7F;
    // Leading spaces are not part of the name, so they do not count against its length.
    if (!control && !(lead == ' ' && kept.empty())) {
      if (characters == kPlayerNameCharacters)
        break;
      kept.append(name.substr(i, length));
      ++characters;
    }
    i += length;
  }
  // Trims after the cut, so 19 letters, a space and another letter end as 19 characters. With
  // nothing kept, npos + 1 wraps to 0 and the erase is harmless.
  kept.erase(kept.find_last_not_of(' ') + 1);
  return kept;
}

std::string PlayerName::Stored(const engine::PreferenceStore& prefs) {
  return Tidy(prefs.GetString(kPlayerNameKey));
}

void PlayerName::OnEnable() {
  if (engine::TextField* shown = field.get()) {
    shown->max_characters = kPlayerNameCharacters;
    // The word a board shows over its names, in the current language.
    shown->SetPlaceholder(
        Localization::DataAcquisition("LeaderboardPlayer", world().prefs().GetString("Language")));
  }
  ShowCurrent();
}

void PlayerName::ShowCurrent() {
  engine::TextField* shown = field.get();
  if (!shown)
    return;
  engine::GameServicesClient& client = world().clients().games();
  // A signed-out client, or one with an empty name, falls back to the stored choice.
  const std::string current = client.IsAuthenticated() ? client.DisplayName() : std::string();
  shown->SetTextWithoutNotify(current.empty() ? Stored(world().prefs()) : current);
}

void PlayerName::Choose(const std::string& name) {
  const std::string chosen = Tidy(name);
  // An empty result is stored too, which withdraws an earlier choice.
  world().prefs().SetString(kPlayerNameKey, chosen);
  engine::GameServicesClient& client = world().clients().games();
  client.SetDisplayName(chosen);
  // The leaderboard extract shows the new name from its next answer on.
  LoginServices::nameCurrentPlayer = client.DisplayName();
  if (client.IsAuthenticated())
    LoginServices::LoadResults(world());
  ShowCurrent();
}

}  // namespace starbore
